// An in-memory ShellApi for unit tests. Each fake stands for one window; fakes created with the
// same FakeEventBus share it, as the two windows share the framework's event bus. Every command
// and framework operation is recorded; answers and failures are scripted per name, and a name
// with no script is rejected the way the shell rejects an unknown command.
import type { ShellApi } from '../shell-api';

type Handler = (payload: unknown) => void;

/** The event bus the windows share: an emitted event reaches every listener of every window. */
export interface FakeEventBus {
  /** Delivers an event to every listener of every window, as if some window had emitted it. */
  deliver(event: string, payload?: unknown): void;
  /** Listeners currently registered for the name, over all windows. */
  listenerCount(event: string): number;
  /** Every event emitted through the bus, oldest first. */
  readonly emitted: ReadonlyArray<{ source: string; event: string; payload: unknown }>;
}

interface BusInternals extends FakeEventBus {
  add(event: string, handler: Handler): () => void;
  record(source: string, event: string, payload: unknown): void;
}

export function createFakeEventBus(): FakeEventBus {
  const listeners = new Map<string, Set<Handler>>();
  const emitted: Array<{ source: string; event: string; payload: unknown }> = [];
  const bus: BusInternals = {
    emitted,
    deliver(event, payload = {}) {
      // Copy first: a handler may stop listening while the event is delivered.
      for (const handler of [...(listeners.get(event) ?? [])]) handler(payload);
    },
    listenerCount(event) {
      return listeners.get(event)?.size ?? 0;
    },
    add(event, handler) {
      // Wrap so that the same handler registered twice counts as two framework listeners.
      const entry: Handler = (payload) => handler(payload);
      const set = listeners.get(event) ?? new Set<Handler>();
      set.add(entry);
      listeners.set(event, set);
      return () => {
        set.delete(entry);
      };
    },
    record(source, event, payload) {
      emitted.push({ source, event, payload });
    },
  };
  return bus;
}

export interface FakeCall {
  kind: 'invoke' | 'op';
  name: string;
  args: Record<string, unknown>;
}

/** A scripted answer: a value, or a function of the call's arguments (it may throw or return a promise). */
export type FakeAnswer = unknown | ((args: Record<string, unknown>) => unknown);

export interface FakeShell extends ShellApi {
  readonly bus: FakeEventBus;
  /** Every invoke and op call, oldest first. */
  readonly calls: ReadonlyArray<FakeCall>;
  /** Calls of one command or operation, oldest first. */
  callsOf(name: string): FakeCall[];
  /** Scripts the answer to a command or framework operation (replacing an earlier script). */
  answer(name: string, answer: FakeAnswer): void;
  /** Scripts a command or framework operation to reject with the error. */
  fail(name: string, error: unknown): void;
  /** Makes every later listen to the name fail with the error, until cleared with null. */
  failListen(event: string, error: unknown): void;
  /** Makes every later emit of the name fail with the error, until cleared with null. */
  failEmit(event: string, error: unknown): void;
  /** Makes the stop-listening operations of the name fail with the error. */
  failUnlisten(event: string, error: unknown): void;
  /** How many times listen succeeded for the name in this window. */
  listenCount(event: string): number;
  /** This window's listeners currently registered for the name. */
  activeListeners(event: string): number;
  /** Sends a message to an open channel, as a framework operation reporting progress would. */
  sendToChannel(id: number, message: unknown): void;
  /** Ids of the channels that are open now. */
  openChannels(): number[];
}

export interface FakeShellOptions {
  label?: string;
  bus?: FakeEventBus;
}

export function createFakeShell(options: FakeShellOptions = {}): FakeShell {
  const label = options.label ?? 'main';
  const bus = (options.bus ?? createFakeEventBus()) as BusInternals;
  const calls: FakeCall[] = [];
  const answers = new Map<string, { ok: true; answer: FakeAnswer } | { ok: false; error: unknown }>();
  const listenFailures = new Map<string, unknown>();
  const emitFailures = new Map<string, unknown>();
  const unlistenFailures = new Map<string, unknown>();
  const listenCounts = new Map<string, number>();
  const active = new Map<string, number>();
  const channels = new Map<number, (message: unknown) => void>();
  let nextChannel = 1;

  const adjust = (map: Map<string, number>, key: string, by: number) =>
    map.set(key, (map.get(key) ?? 0) + by);

  const call = async (kind: FakeCall['kind'], name: string, args: Record<string, unknown> = {}) => {
    calls.push({ kind, name, args });
    const script = answers.get(name);
    if (!script) throw `${kind === 'invoke' ? 'command' : 'operation'} ${name} not found`;
    if (!script.ok) throw script.error;
    const { answer } = script;
    return typeof answer === 'function' ? await answer(args) : answer;
  };

  const setOrClear = (map: Map<string, unknown>, key: string, error: unknown) => {
    if (error === null) map.delete(key);
    else map.set(key, error);
  };

  return {
    label,
    bus,
    calls,
    callsOf: (name) => calls.filter((c) => c.name === name),
    answer: (name, answer) => answers.set(name, { ok: true, answer }),
    fail: (name, error) => answers.set(name, { ok: false, error }),
    failListen: (event, error) => setOrClear(listenFailures, event, error),
    failEmit: (event, error) => setOrClear(emitFailures, event, error),
    failUnlisten: (event, error) => setOrClear(unlistenFailures, event, error),
    listenCount: (event) => listenCounts.get(event) ?? 0,
    activeListeners: (event) => active.get(event) ?? 0,
    invoke: (command, args) => call('invoke', command, args),
    op: (operation, args) => call('op', operation, args),
    async listen(event, handler) {
      if (listenFailures.has(event)) throw listenFailures.get(event);
      const remove = bus.add(event, handler);
      adjust(listenCounts, event, 1);
      adjust(active, event, 1);
      let stopped = false;
      return async () => {
        if (unlistenFailures.has(event)) throw unlistenFailures.get(event);
        if (stopped) return;
        stopped = true;
        remove();
        adjust(active, event, -1);
      };
    },
    async emit(event, payload = {}) {
      if (emitFailures.has(event)) throw emitFailures.get(event);
      bus.record(label, event, payload);
      bus.deliver(event, payload);
    },
    channel(handler) {
      const id = nextChannel++;
      channels.set(id, handler);
      return { id, close: () => channels.delete(id) };
    },
    sendToChannel(id, message) {
      const handler = channels.get(id);
      if (!handler) throw new Error(`fakeShell: channel ${id} is not open`);
      handler(message);
    },
    openChannels: () => [...channels.keys()],
  };
}
