// The API the native shell injects at document start into every page of its asset origin
// (framework/page/bridge.js). web/shell/bridge.ts is the only module that touches it.

export interface ShellUpdate {
  version: string;
  currentVersion: string;
  date?: string;
  body?: string;
}

export type ShellDownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished'; data: Record<string, never> };

export interface ShellApi {
  /** The calling window's label: "main" or "task-window". */
  readonly label: string;
  /** How the engine draws this window's page: "cpu" on the CPU alone, else "engine" (its own choice). */
  readonly drawing?: 'cpu' | 'engine';
  /** Calls one of the system's own commands; resolves with its JSON answer, rejects with its error text. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /**
   * Calls a framework operation "<module>.<operation>" (checked against the permission table):
   *   "event.emit" {event, payload}            "event.listen" {event} -> id      "event.unlisten" {id}
   *   "window.start_dragging"                  "window.toggle_maximize"
   *   "window.renew_page"
   *   "updater.check" -> ShellUpdate | null    "updater.download_and_install" {channel}
   *   "process.restart"                        "notification.permission_state" -> "granted"|"denied"|"default"
   * A refused call rejects with a text naming the operation and the window.
   */
  op(operation: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Listens to an event from any window; resolves with the stop-listening operation. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => Promise<void>>;
  /** Emits to every window, the sender's own included. */
  emit(event: string, payload?: unknown): Promise<void>;
  /** A page-side channel for messages from a framework operation (download progress). */
  channel(handler: (message: unknown) => void): { id: number; close(): void };
}

declare global {
  interface Window {
    __velunta?: ShellApi;
  }
}
