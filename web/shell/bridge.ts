// The only module that touches the API the native shell injects (window.__velunta). Everything
// else in the page goes through `bridge`, so tests can put a fake in its place.
import type { ShellApi } from './shell-api';

let override: ShellApi | null = null;

function shell(): ShellApi {
  const api = override ?? window.__velunta;
  if (!api) throw new Error('The native shell bridge is not available');
  return api;
}

export const bridge = {
  /** Label of this window: "main" or "task-window" ("main" outside the shell). */
  windowLabel(): string {
    return (override ?? window.__velunta)?.label ?? 'main';
  },
  invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    try {
      return shell().invoke(command, args) as Promise<T>;
    } catch (error) {
      return Promise.reject(error);
    }
  },
  op<T = unknown>(operation: string, args: Record<string, unknown> = {}): Promise<T> {
    try {
      return shell().op(operation, args) as Promise<T>;
    } catch (error) {
      return Promise.reject(error);
    }
  },
  listen(event: string, handler: (payload: unknown) => void): Promise<() => Promise<void>> {
    try {
      return shell().listen(event, handler);
    } catch (error) {
      return Promise.reject(error);
    }
  },
  emit(event: string, payload: unknown = {}): Promise<void> {
    try {
      return shell().emit(event, payload);
    } catch (error) {
      return Promise.reject(error);
    }
  },
  channel(handler: (message: unknown) => void): { id: number; close(): void } {
    return shell().channel(handler);
  },
};

/** Tests only: route the bridge to a fake shell (null restores the real one). */
export function setShellForTests(api: ShellApi | null): void {
  override = api;
}
