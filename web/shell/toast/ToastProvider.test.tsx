import { act, fireEvent, render, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from './ToastProvider';
import { type ToastApi, useToast } from './toastContext';

let api: ToastApi | null = null;
function Capture() {
  const value = useToast();
  useEffect(() => {
    api = value;
  });
  return <div id="app">app</div>;
}

function renderProvider() {
  const view = render(
    <ToastProvider>
      <Capture />
    </ToastProvider>,
  );
  return { ...view, showError: (m: string) => act(() => api!.showError(m)) };
}

const shown = () => screen.queryAllByRole('alert').map((el) => el.textContent);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  api = null;
});

describe('ToastProvider', () => {
  it('keeps at most three, dropping the oldest, and each leaves 4,000 ms after its own arrival', () => {
    const { showError } = renderProvider();
    for (const message of ['a', 'b', 'c']) {
      showError(message);
      act(() => vi.advanceTimersByTime(1000));
    }
    showError('d');
    expect(shown()).toEqual(['b', 'c', 'd']);
    act(() => vi.advanceTimersByTime(1999));
    expect(shown()).toEqual(['b', 'c', 'd']);
    act(() => vi.advanceTimersByTime(1));
    expect(shown()).toEqual(['c', 'd']);
    act(() => vi.advanceTimersByTime(1000));
    expect(shown()).toEqual(['d']);
    act(() => vi.advanceTimersByTime(1000));
    expect(shown()).toEqual([]);
  });

  it('removes a toast at once when clicked, and its timer later finds nothing', () => {
    const { showError } = renderProvider();
    showError('a');
    act(() => vi.advanceTimersByTime(2000));
    showError('b');
    fireEvent.click(screen.getByText('a'));
    expect(shown()).toEqual(['b']);
    act(() => vi.advanceTimersByTime(2000));
    expect(shown()).toEqual(['b']);
    act(() => vi.advanceTimersByTime(2000));
    expect(shown()).toEqual([]);
  });

  it('leaves no timer behind when it unmounts with toasts still shown', () => {
    const { showError, unmount } = renderProvider();
    showError('a');
    showError('b');
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('shows the same message twice as two toasts, rendered outside the application element', () => {
    const { showError, container } = renderProvider();
    showError('igual');
    showError('igual');
    expect(shown()).toEqual(['igual', 'igual']);
    expect(container.querySelector('[role="alert"]')).toBeNull();
  });

  it('fades each toast in 10 ms after it mounts', () => {
    const { showError } = renderProvider();
    showError('a');
    expect(screen.getByRole('alert')).toHaveClass('opacity-0');
    act(() => vi.advanceTimersByTime(10));
    expect(screen.getByRole('alert')).toHaveClass('opacity-100');
  });

  it('gives the same api object for the provider lifetime', () => {
    const { showError, rerender } = renderProvider();
    const first = api;
    showError('a');
    rerender(
      <ToastProvider>
        <Capture />
      </ToastProvider>,
    );
    expect(api).toBe(first);
  });

  it('fails outside a provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Capture />)).toThrow('useToast must be used within a ToastProvider');
  });
});
