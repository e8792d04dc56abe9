// The only module that touches the API the native shell injects (window.__velunta). Everything
// else in the page goes through `bridge`, so tests can put a fake in its place.
import { z } from 'zod';
import type { ShellApi, ShellDownloadEvent, ShellUpdate } from './shell-api';

let override: ShellApi | null = null;

function shell(): ShellApi {
  const api = override ?? window.__velunta;
  if (!api) throw new Error('The native shell bridge is not available');
  return api;
}

// Runs a call on the shell so that a missing bridge rejects instead of throwing synchronously.
function viaShell<T>(run: (api: ShellApi) => Promise<T>): Promise<T> {
  try {
    return run(shell());
  } catch (error) {
    return Promise.reject(error);
  }
}

const updateSchema = z
  .object({
    version: z.string(),
    currentVersion: z.string(),
    date: z.string().optional(),
    body: z.string().optional(),
  })
  .nullable();

const downloadEventSchema = z.discriminatedUnion('event', [
  z.object({
    event: z.literal('Started'),
    data: z.object({ contentLength: z.number().nonnegative().optional() }),
  }),
  z.object({ event: z.literal('Progress'), data: z.object({ chunkLength: z.number().nonnegative() }) }),
  z.object({ event: z.literal('Finished'), data: z.object({}).strip() }),
]);

const permissionStateSchema = z.enum(['granted', 'denied', 'default']);

export type NotificationPermissionState = z.infer<typeof permissionStateSchema>;

export const bridge = {
  /** Label of this window: "main" or "task-window" ("main" outside the shell). */
  windowLabel(): string {
    return (override ?? window.__velunta)?.label ?? 'main';
  },
  /** Whether this window's page is drawn on the CPU alone, where every frame of an animation costs. */
  drawsOnCpu(): boolean {
    return (override ?? window.__velunta)?.drawing === 'cpu';
  },
  invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    return viaShell((api) => api.invoke(command, args) as Promise<T>);
  },
  op<T = unknown>(operation: string, args: Record<string, unknown> = {}): Promise<T> {
    return viaShell((api) => api.op(operation, args) as Promise<T>);
  },
  listen(event: string, handler: (payload: unknown) => void): Promise<() => Promise<void>> {
    return viaShell((api) => api.listen(event, handler));
  },
  emit(event: string, payload: unknown = {}): Promise<void> {
    return viaShell((api) => api.emit(event, payload));
  },
  channel(handler: (message: unknown) => void): { id: number; close(): void } {
    return shell().channel(handler);
  },

  /** Asks the update feed for a newer release; null when there is none. */
  async checkForUpdate(): Promise<ShellUpdate | null> {
    return updateSchema.parse(await bridge.op('updater.check'));
  },

  /**
   * Downloads and installs the offered release, reporting progress to `onEvent`. On this
   * platform a successful install replaces the process, so the promise may never settle.
   */
  async downloadAndInstall(onEvent: (event: ShellDownloadEvent) => void): Promise<void> {
    const channel = bridge.channel((message) => {
      const parsed = downloadEventSchema.safeParse(message);
      if (parsed.success) onEvent(parsed.data as ShellDownloadEvent);
      else console.warn('bridge: ignoring a malformed download progress message:', message);
    });
    try {
      await bridge.op('updater.download_and_install', { channel: channel.id });
    } finally {
      channel.close();
    }
  },

  /**
   * Replaces this window's page with a fresh load of it in a new engine process, so that nothing
   * the page held stays in memory. This page stays in view until the new one has drawn, and is
   * no longer heard from the moment it asks.
   */
  async renewPage(): Promise<void> {
    await bridge.op('window.renew_page');
  },

  /** Restarts the program. */
  async restart(): Promise<void> {
    await bridge.op('process.restart');
  },

  /** The framework's own view of the notification permission for this origin. */
  async notificationPermissionState(): Promise<NotificationPermissionState> {
    return permissionStateSchema.parse(await bridge.op('notification.permission_state'));
  },
};

/** Tests only: route the bridge to a fake shell (null restores the real one). */
export function setShellForTests(api: ShellApi | null): void {
  override = api;
}
