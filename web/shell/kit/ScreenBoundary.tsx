// The last guard of a screen: a fault while drawing it shows a message in its place instead of
// unmounting the whole page, and "Tentar novamente" draws it afresh.
import { Component, type ErrorInfo, type ReactNode } from 'react';

interface ScreenBoundaryProps {
  children: ReactNode;
  /** Done before the screen is drawn again, such as reloading the data it shows. */
  onRetry?: () => void;
  /** A small window (the focus window) gets a compact message. */
  compact?: boolean;
}

interface ScreenBoundaryState {
  failed: boolean;
}

// React offers error boundaries only as class components.
export class ScreenBoundary extends Component<ScreenBoundaryProps, ScreenBoundaryState> {
  override state: ScreenBoundaryState = { failed: false };

  static getDerivedStateFromError(): ScreenBoundaryState {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    // The error's message only: a record's content has no place in the log.
    console.error(
      'A screen failed to draw:',
      error instanceof Error ? error.message : String(error),
      info.componentStack,
    );
  }

  private readonly retry = () => {
    this.props.onRetry?.();
    this.setState({ failed: false });
  };

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const compact = this.props.compact === true;
    return (
      <div
        className={`flex items-center justify-center ${compact ? 'p-3' : 'min-h-screen bg-gray-900 px-6'}`}
      >
        <section
          role="alert"
          className="max-w-sm rounded-2xl border border-gray-800 bg-gray-950/80 p-5 text-center"
        >
          <h1 className={`${compact ? 'text-sm' : 'text-lg'} font-semibold text-white`}>
            Algo deu errado ao mostrar esta tela.
          </h1>
          <button
            type="button"
            onClick={this.retry}
            className="mt-4 rounded-lg bg-primary-600 px-4 py-2 text-sm font-medium text-white hover:bg-primary-500"
          >
            Tentar novamente
          </button>
        </section>
      </div>
    );
  }
}
