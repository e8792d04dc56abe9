// The planning records as the backend sends them, with the schemas the services validate
// answers against. Validated objects keep only the keys listed here.
import { z } from 'zod';

export type TaskStatus = 'ToDo' | 'InProgress' | 'Completed';
export type TaskType = 'standard' | 'quick';

export const taskStatusSchema = z.enum(['ToDo', 'InProgress', 'Completed']);

/** A task's own time block (the schedule without its task fields). */
export interface TaskSchedule {
  id: string;
  startDate: string;
  endDate: string;
  categoryId: string | null;
  createdAt: string;
  updatedAt: string;
}

/** Taken as received from GET /tasks/schedules; built the same way for tasks made on the page. */
export interface Task {
  id: string;
  userId: string;
  title: string;
  group: string;
  categoryId: string | null;
  category?: { color?: string | null } | null;
  type: TaskType;
  estimate: number | null;
  status: TaskStatus;
  comment: string | null;
  conclusionDate: string | null;
  createdAt: string;
  updatedAt: string;
  schedule: TaskSchedule | null;
}

export const scheduleSchema = z.object({
  id: z.string(),
  userId: z.string(),
  taskId: z.string().nullable(),
  title: z.string().nullable(),
  type: z.string().nullable(),
  categoryId: z.string().nullable().optional(),
  category: z
    .object({ id: z.string(), name: z.string(), color: z.string().nullable().optional() })
    .nullable()
    .optional(),
  isCanceled: z.boolean().optional().default(false),
  startDate: z.string(),
  endDate: z.string(),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Schedule = z.infer<typeof scheduleSchema>;

export const categorySchema = z.object({
  id: z.string().uuid(),
  userId: z.string().uuid(),
  name: z.string(),
  color: z.string().nullable().optional(),
  isDefault: z.boolean().optional().default(false),
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type Category = z.infer<typeof categorySchema>;

export interface TaskCreateItem {
  title: string;
  group: string;
  type: TaskType;
  estimate: number | null;
  status: 'ToDo';
}

export interface GoogleEvent {
  id: string;
  title: string;
  startDate: string;
  endDate: string;
}

export const googleCalendarSchema = z.object({
  id: z.string(),
  name: z.string(),
  description: z
    .string()
    .nullish()
    .transform((text) => text ?? undefined),
  primary: z.boolean().optional().default(false),
  isSelected: z.boolean().optional().default(false),
});
export type GoogleCalendar = z.infer<typeof googleCalendarSchema>;
