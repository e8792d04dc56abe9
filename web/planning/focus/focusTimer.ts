// The focus window's countdown: what its time text, ring and label show, the changes its
// controls make to the active-task record, and when the timer-ended cue is due.
import { formatTimerText, type TimerSecondsDisplay } from '../../account/timerDisplay';
import type { ActiveTaskData } from './activeTask';

const MINUTE_MS = 60_000;
const LONG_TEXT = 5;

export const EXTENSION_MINUTES = [5, 15, 30] as const;

export const isCompleted = (record: ActiveTaskData) => record.status === 'Completed';

export const isTimeUp = (record: ActiveTaskData, remainingMs: number) =>
  remainingMs <= 0 && !isCompleted(record);

export function timerText(record: ActiveTaskData, remainingMs: number, mode: TimerSecondsDisplay): string {
  return isCompleted(record) ? '00:00' : formatTimerText(Math.floor(remainingMs / 1000), mode);
}

/** Long texts (with hours and seconds) get the smaller size so that they fit in the ring. */
export const isLongTimerText = (text: string) => text.length > LONG_TEXT;

export type TimerLabel = 'tempo esgotado' | 'pausado' | 'restante';

export function timerLabel(record: ActiveTaskData, remainingMs: number): TimerLabel {
  if (isTimeUp(record, remainingMs)) return 'tempo esgotado';
  return record.paused ? 'pausado' : 'restante';
}

/** The filled part of the ring, 0..1: time left over the countdown's full length. */
export function ringFraction(record: ActiveTaskData, remainingMs: number): number {
  if (isCompleted(record)) return 1;
  const full = (record.total_duration ?? 0) * MINUTE_MS;
  if (full <= 0) return 0;
  return Math.min(1, Math.max(0, remainingMs / full));
}

export function pauseOrResume(record: ActiveTaskData, now: number): ActiveTaskData {
  if (record.paused) {
    const left = Math.max(0, record.remaining_ms ?? 0);
    return { ...record, paused: false, end_time: new Date(now + left).toISOString() };
  }
  const end = record.end_time ? Date.parse(record.end_time) : now;
  return { ...record, paused: true, remaining_ms: Math.max(0, end - now) };
}

/** Back to the full length; a paused timer stays paused. */
export function restartTimer(record: ActiveTaskData, now: number): ActiveTaskData {
  const full = (record.total_duration ?? 0) * MINUTE_MS;
  return { ...record, end_time: new Date(now + full).toISOString(), remaining_ms: full };
}

/** A fresh countdown of `minutes` from now; the schedule itself is not touched. */
export function extendTimer(record: ActiveTaskData, minutes: number, now: number): ActiveTaskData {
  return {
    ...record,
    start_time: new Date(now).toISOString(),
    end_time: new Date(now + minutes * MINUTE_MS).toISOString(),
    remaining_ms: minutes * MINUTE_MS,
    paused: false,
    total_duration: minutes,
  };
}

/** One countdown of one task: the same task started again is another countdown. */
export const countdownKey = (record: ActiveTaskData) => `${record.id}\n${record.start_time ?? ''}`;

/** The cue is due when a running countdown of a task still to do has just reached zero. */
export function timerEndedCueDue(
  previousRemainingMs: number | null,
  remainingMs: number,
  record: ActiveTaskData,
  cueGivenFor: string | null,
): boolean {
  return (
    previousRemainingMs !== null &&
    previousRemainingMs > 0 &&
    remainingMs === 0 &&
    !isCompleted(record) &&
    cueGivenFor !== countdownKey(record)
  );
}
