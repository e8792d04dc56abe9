// The one piece of state the two windows share: which task the focus window times and how its
// countdown stands, as JSON in the local storage both web views use.
import { z } from 'zod';

export const ACTIVE_TASK_KEY = 'activeTaskData';

export const activeTaskSchema = z.object({
  id: z.string(),
  title: z.string(),
  time_remaining: z.number(),
  progress: z.number(),
  event_type: z.string(),
  category_id: z.string().nullable().optional(),
  category_color: z.string().nullable().optional(),
  start_time: z.string().optional(),
  end_time: z.string().optional(),
  total_duration: z.number().optional(),
  paused: z.boolean().optional(),
  remaining_ms: z.number().optional(),
  status: z.enum(['ToDo', 'Completed']).optional(),
  completed_at: z.string().optional(),
});
export type ActiveTaskData = z.infer<typeof activeTaskSchema>;

/** The stored record, or null when there is none or it cannot be read. */
export function readActiveTask(): ActiveTaskData | null {
  try {
    const text = localStorage.getItem(ACTIVE_TASK_KEY);
    if (text === null) return null;
    const parsed = activeTaskSchema.safeParse(JSON.parse(text));
    return parsed.success ? parsed.data : null;
  } catch {
    return null;
  }
}

/** Writes the whole record at once; the last write wins. Throws when storage refuses. */
export function writeActiveTask(record: ActiveTaskData): void {
  localStorage.setItem(ACTIVE_TASK_KEY, JSON.stringify(record));
}

/** Time left in milliseconds by the reading rule of the focus window. */
export function activeTaskRemainingMs(record: ActiveTaskData, now: number = Date.now()): number {
  if (record.paused) return Math.max(0, record.remaining_ms ?? 0);
  const end = record.end_time ? Date.parse(record.end_time) : now + record.time_remaining * 60_000;
  return Math.max(0, end - now);
}
