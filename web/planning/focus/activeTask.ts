// The one piece of state the two windows share: which task the focus window times and how its
// countdown stands, as JSON in the local storage both web views use.
import { z } from 'zod';

export const ACTIVE_TASK_KEY = 'activeTaskData';

// A count that went negative, or an instant that is no date, would surface as "NaN" or a
// backwards countdown: such a record is refused as a whole.
const amount = z.number().nonnegative();
const instant = z.string().refine((text) => Number.isFinite(Date.parse(text)), 'not a date-time');

export const activeTaskSchema = z.object({
  id: z.string(),
  title: z.string(),
  time_remaining: amount,
  progress: amount,
  event_type: z.string(),
  category_id: z.string().nullable().optional(),
  category_color: z.string().nullable().optional(),
  start_time: instant.optional(),
  end_time: instant.optional(),
  total_duration: amount.optional(),
  paused: z.boolean().optional(),
  remaining_ms: amount.optional(),
  status: z.enum(['ToDo', 'Completed']).optional(),
  completed_at: instant.optional(),
});
export type ActiveTaskData = z.infer<typeof activeTaskSchema>;

/** What the storage holds: nothing, something unreadable (and why), or a record with its text. */
export type ActiveTaskReading =
  | { kind: 'absent' }
  | { kind: 'broken'; reason: unknown }
  | { kind: 'record'; record: ActiveTaskData; text: string };

export function readActiveTaskReading(): ActiveTaskReading {
  try {
    const text = localStorage.getItem(ACTIVE_TASK_KEY);
    if (text === null) return { kind: 'absent' };
    const parsed = activeTaskSchema.safeParse(JSON.parse(text));
    return parsed.success
      ? { kind: 'record', record: parsed.data, text }
      : { kind: 'broken', reason: parsed.error.issues };
  } catch (error) {
    return { kind: 'broken', reason: error };
  }
}

/** The stored record, or null when there is none or it cannot be read. */
export function readActiveTask(): ActiveTaskData | null {
  const reading = readActiveTaskReading();
  return reading.kind === 'record' ? reading.record : null;
}

/** The record as stored: its fields in one fixed order, so that equal records read the same. */
export function activeTaskText(record: ActiveTaskData): string {
  return JSON.stringify(activeTaskSchema.parse(record));
}

/** Writes the whole record at once; the last write wins. Throws when storage refuses. */
export function writeActiveTask(record: ActiveTaskData): void {
  localStorage.setItem(ACTIVE_TASK_KEY, activeTaskText(record));
}

/** Time left in milliseconds by the reading rule of the focus window. */
export function activeTaskRemainingMs(record: ActiveTaskData, now: number = Date.now()): number {
  if (record.paused) return Math.max(0, record.remaining_ms ?? 0);
  const end = record.end_time ? Date.parse(record.end_time) : now + record.time_remaining * 60_000;
  return Math.max(0, end - now);
}
