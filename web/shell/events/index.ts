export { EventService, eventService } from './eventService';
export type { EventCallback, Unsubscribe } from './eventService';
export { eventNames } from './eventTypes';
export { releaseLater } from './releaseLater';
export type {
  ActiveTaskChangedPayload,
  EventName,
  TaskCompletedPayload,
  TaskStatus,
  TaskStatusChangedPayload,
} from './eventTypes';
