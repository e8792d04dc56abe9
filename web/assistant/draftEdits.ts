// The draft editor's rules for lengths and times. Each edit returns a new draft, or the same one
// when the edit changes nothing.
import { QUICK_TASK_MINUTES, durationChoices } from '../shell/kit/duration';
import { parseTime } from '../shell/kit/timeText';
import type { TaskDraft } from './conversationRecords';

export const draftDurations: readonly number[] = [QUICK_TASK_MINUTES, ...durationChoices];
const STANDARD_DRAFT_MINUTES = 30;
const MINUTE_MS = 60_000;
export const ADD_TIME_START = '09:00';

export function effectiveDuration(draft: TaskDraft): number {
  return draft.estimate ?? (draft.type === 'quick' ? QUICK_TASK_MINUTES : STANDARD_DRAFT_MINUTES);
}

/** Dated drafts first, by start; the others after them as they came. */
export function sortDrafts(drafts: readonly TaskDraft[]): TaskDraft[] {
  const dated = drafts.filter((draft) => draft.startDate);
  const undated = drafts.filter((draft) => !draft.startDate);
  const startOf = (draft: TaskDraft) => new Date(draft.startDate ?? '').getTime();
  return [...dated.sort((a, b) => startOf(a) - startOf(b)), ...undated];
}

/** HH:MM in local time, as a time field shows it. */
export function timeOfDay(iso: string): string {
  const at = new Date(iso);
  return `${String(at.getHours()).padStart(2, '0')}:${String(at.getMinutes()).padStart(2, '0')}`;
}

export function withDuration(draft: TaskDraft, minutes: number): TaskDraft {
  if (!draft.startDate) return { ...draft, estimate: minutes };
  const end = new Date(new Date(draft.startDate).getTime() + minutes * MINUTE_MS);
  return { ...draft, estimate: minutes, endDate: end.toISOString() };
}

/** The start moves to that time on its own day (today when it has none); the length is kept. */
export function withStartTime(draft: TaskDraft, value: string, now: Date = new Date()): TaskDraft {
  const time = parseTime(value);
  if (!time) return draft;
  const start = draft.startDate ? new Date(draft.startDate) : new Date(now);
  start.setHours(time.hours, time.minutes, 0, 0);
  const end = new Date(start.getTime() + effectiveDuration(draft) * MINUTE_MS);
  return { ...draft, startDate: start.toISOString(), endDate: end.toISOString() };
}

/** The end moves to that time on the start's day; an end at or before the start is ignored. */
export function withEndTime(draft: TaskDraft, value: string): TaskDraft {
  const time = parseTime(value);
  if (!time || !draft.startDate) return draft;
  const start = new Date(draft.startDate);
  const end = new Date(start);
  end.setHours(time.hours, time.minutes, 0, 0);
  if (end.getTime() <= start.getTime()) return draft;
  const estimate = Math.round((end.getTime() - start.getTime()) / MINUTE_MS);
  return { ...draft, endDate: end.toISOString(), estimate };
}
