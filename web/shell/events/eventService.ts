// The page-side bus through which the two windows tell each other about changes. Every module of a
// window subscribes here rather than to the framework directly, so that one framework listener per
// event name serves all of them, and a quick unsubscribe/resubscribe (a React effect re-running)
// keeps that listener instead of dropping events while a new one starts.
import { bridge } from '../bridge';
import {
  type ActiveTaskChangedPayload,
  type EventName,
  type TaskCompletedPayload,
  type TaskStatus,
  type TaskStatusChangedPayload,
  eventNames,
  payloadSchemas,
} from './eventTypes';

export type EventCallback<T = unknown> = (payload: T) => void;
export type Unsubscribe = () => void;
type StopListening = () => Promise<void>;

interface EventSubscription {
  unlistenPromise: Promise<StopListening>;
  callbacks: Set<EventCallback<never>>;
  pendingTeardown: ReturnType<typeof setTimeout> | null;
}

const TEARDOWN_DELAY_MS = 30;

export class EventService {
  private readonly subscriptions = new Map<string, EventSubscription>();

  async subscribe<T = unknown>(
    eventName: string,
    callback: EventCallback<T>,
    label: string,
  ): Promise<Unsubscribe> {
    let record = this.subscriptions.get(eventName);
    if (record) {
      if (record.pendingTeardown !== null) {
        clearTimeout(record.pendingTeardown);
        record.pendingTeardown = null;
      }
    } else {
      record = this.startListening(eventName, label);
    }
    record.callbacks.add(callback as EventCallback<never>);
    await record.unlistenPromise;
    return () => this.unsubscribe(eventName, callback as EventCallback<never>, label);
  }

  // Stores the record before anything is awaited, so that concurrent subscribers share it.
  private startListening(eventName: string, label: string): EventSubscription {
    const record: EventSubscription = {
      unlistenPromise: Promise.resolve(async () => {}),
      callbacks: new Set(),
      pendingTeardown: null,
    };
    const schema = payloadSchemas[eventName as EventName] as (typeof payloadSchemas)[EventName] | undefined;
    const deliver = (raw: unknown) => {
      let payload = raw;
      if (schema) {
        const parsed = schema.safeParse(raw);
        if (!parsed.success) {
          console.warn(`EventService: Ignoring malformed ${label} event:`, raw);
          return;
        }
        payload = parsed.data;
      }
      for (const callback of [...record.callbacks]) {
        try {
          (callback as EventCallback)(payload);
        } catch (error) {
          console.error(`EventService: ${label} callback threw:`, error);
        }
      }
    };
    record.unlistenPromise = bridge.listen(eventName, deliver).catch((error: unknown) => {
      console.error(`EventService: Error listening for ${label} events:`, error);
      // Forget the failed listener so that a later subscribe tries again instead of the name
      // staying dead for the page's life; everyone already waiting on this record still fails.
      if (this.subscriptions.get(eventName) === record) this.subscriptions.delete(eventName);
      throw error;
    });
    this.subscriptions.set(eventName, record);
    return record;
  }

  private unsubscribe(eventName: string, callback: EventCallback<never>, label: string): void {
    const record = this.subscriptions.get(eventName);
    if (!record) return;
    record.callbacks.delete(callback);
    if (record.callbacks.size > 0 || record.pendingTeardown !== null) return;
    record.pendingTeardown = setTimeout(() => {
      record.pendingTeardown = null;
      if (this.subscriptions.get(eventName) !== record || record.callbacks.size > 0) return;
      // Drop the record before stopping, so that a subscribe arriving meanwhile starts afresh
      // rather than joining a listener that is about to stop.
      this.subscriptions.delete(eventName);
      void record.unlistenPromise
        .then((stopListening) => stopListening())
        .catch((error: unknown) => {
          console.error(`EventService: Error during deferred unlisten for ${label}:`, error);
        });
    }, TEARDOWN_DELAY_MS);
  }

  private async emit(eventName: EventName, payload: object, failureText: string): Promise<void> {
    try {
      await bridge.emit(eventName, payload);
    } catch (error) {
      console.error(failureText, error);
    }
  }

  emitTaskCompleted(taskId: string | null | undefined, taskTitle: string): Promise<void> {
    const payload: TaskCompletedPayload = {
      taskId: taskId ?? '',
      taskTitle,
      status: 'Completed',
      completedAt: new Date().toISOString(),
    };
    return this.emit(eventNames.taskCompleted, payload, 'EventService: Error emitting task completed event:');
  }

  emitTaskStatusChanged(
    taskId: string | null | undefined,
    taskTitle: string,
    status: TaskStatus,
  ): Promise<void> {
    const payload: TaskStatusChangedPayload = {
      taskId: taskId ?? '',
      taskTitle,
      status,
      changedAt: new Date().toISOString(),
    };
    return this.emit(
      eventNames.taskStatusChanged,
      payload,
      'EventService: Error emitting task status changed event:',
    );
  }

  /** `record` is the active-task record just written, carried to the windows that listen. */
  emitActiveTaskChanged(record?: object): Promise<void> {
    return this.emit(
      eventNames.activeTaskChanged,
      record === undefined ? {} : { record },
      'EventService: Error emitting active-task-changed event:',
    );
  }

  emitAuthTokenChanged(): Promise<void> {
    return this.emit(
      eventNames.authTokenChanged,
      {},
      'EventService: Error emitting auth-token-changed event:',
    );
  }

  listenForTaskCompleted(callback: EventCallback<TaskCompletedPayload>): Promise<Unsubscribe> {
    return this.subscribe(eventNames.taskCompleted, callback, 'task completed');
  }

  listenForTaskStatusChanged(callback: EventCallback<TaskStatusChangedPayload>): Promise<Unsubscribe> {
    return this.subscribe(eventNames.taskStatusChanged, callback, 'task status changed');
  }

  listenForActiveTaskChanged(callback: EventCallback<ActiveTaskChangedPayload>): Promise<Unsubscribe> {
    return this.subscribe(eventNames.activeTaskChanged, callback, 'active task changed');
  }

  listenForAuthTokenChanged(callback: EventCallback<Record<string, never>>): Promise<Unsubscribe> {
    return this.subscribe(eventNames.authTokenChanged, callback, 'auth token changed');
  }
}

/** The window's one bus, created when the page's script module loads. */
export const eventService = new EventService();
