// The one piece of state the two windows share: which task the focus window times and how its
// countdown stands, as JSON in the local storage both web views use.
import { z } from 'zod';
import { ACTIVE_TASK_KEY, readStored, removeStored, writeStored } from '../../shell/kit/localStore';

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

function storedText(): string | null {
  return readStored(ACTIVE_TASK_KEY);
}

function readingOf(text: string): ActiveTaskReading {
  try {
    const parsed = activeTaskSchema.safeParse(JSON.parse(text));
    return parsed.success
      ? { kind: 'record', record: parsed.data, text }
      : { kind: 'broken', reason: parsed.error.issues };
  } catch (error) {
    return { kind: 'broken', reason: error };
  }
}

// The record this window wrote or heard of last, beside what the storage held at that moment.
// Where the storage cannot keep a record (a full disk, a folder it may not write), each window
// still knows the last one; as soon as the storage changes again, it is the one to read.
let known: { text: string; storedThen: string | null } | null = null;

export function readActiveTaskReading(): ActiveTaskReading {
  const stored = storedText();
  if (known && known.storedThen === stored) return readingOf(known.text);
  known = null;
  return stored === null ? { kind: 'absent' } : readingOf(stored);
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

/**
 * Writes the whole record at once; the last write wins. A storage that refuses it is logged, and
 * this window knows the record from now on all the same: the writers send it with their change.
 */
export function writeActiveTask(record: ActiveTaskData): void {
  const text = activeTaskText(record);
  writeStored(ACTIVE_TASK_KEY, text, (error) => console.error('Error storing task data:', error));
  known = { text, storedThen: storedText() };
}

/** A record another window sent with its change: known from now on, when it is one. */
export function noteHeardActiveTask(sent: unknown): void {
  if (sent === undefined) return;
  const parsed = activeTaskSchema.safeParse(sent);
  if (!parsed.success) {
    console.error('Error parsing task data:', parsed.error.issues);
    return;
  }
  known = { text: activeTaskText(parsed.data), storedThen: storedText() };
}

/** Removes the record, from the storage and from what this window knows. */
export function removeActiveTask(): void {
  known = null;
  removeStored(ACTIVE_TASK_KEY);
}

/** Time left in milliseconds by the reading rule of the focus window. */
export function activeTaskRemainingMs(record: ActiveTaskData, now: number = Date.now()): number {
  if (record.paused) return Math.max(0, record.remaining_ms ?? 0);
  const end = record.end_time ? Date.parse(record.end_time) : now + record.time_remaining * 60_000;
  return Math.max(0, end - now);
}
