// The four events the windows send each other, and the payloads they carry.
import { z } from 'zod';

export const eventNames = {
  taskCompleted: 'task-completed',
  taskStatusChanged: 'task-status-changed',
  activeTaskChanged: 'active-task-changed',
  authTokenChanged: 'auth-token-changed',
} as const;

export type EventName = (typeof eventNames)[keyof typeof eventNames];

export const taskStatusSchema = z.enum(['ToDo', 'InProgress', 'Completed']);
export type TaskStatus = z.infer<typeof taskStatusSchema>;

export const taskCompletedPayloadSchema = z.object({
  taskId: z.string(),
  taskTitle: z.string(),
  status: z.literal('Completed'),
  completedAt: z.string(),
});
export type TaskCompletedPayload = z.infer<typeof taskCompletedPayloadSchema>;

export const taskStatusChangedPayloadSchema = z.object({
  taskId: z.string(),
  taskTitle: z.string(),
  status: taskStatusSchema,
  changedAt: z.string(),
});
export type TaskStatusChangedPayload = z.infer<typeof taskStatusChangedPayloadSchema>;

const emptyPayloadSchema = z.object({}).strip();

// The active-task record rides along with its change, so that the focus window hears it even
// where the windows' shared storage cannot keep it. Its fields are checked by the one who reads it.
export const activeTaskChangedPayloadSchema = z.object({ record: z.unknown().optional() }).strip();
export type ActiveTaskChangedPayload = z.infer<typeof activeTaskChangedPayloadSchema>;

// Payloads arrive from the other window's page; each is checked before any listener sees it.
export const payloadSchemas = {
  [eventNames.taskCompleted]: taskCompletedPayloadSchema,
  [eventNames.taskStatusChanged]: taskStatusChangedPayloadSchema,
  [eventNames.activeTaskChanged]: activeTaskChangedPayloadSchema,
  [eventNames.authTokenChanged]: emptyPayloadSchema,
} satisfies Record<EventName, z.ZodTypeAny>;
