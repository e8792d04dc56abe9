// The time range the user selects on empty slots, and the piece of it each day column draws.
import { endOfDay } from './days';
import { startOfDay } from './days';

export const CLICK_SELECTION_MINUTES = 30;

export interface TimeRange {
  startDate: Date;
  endDate: Date;
}

/** Earlier to later; a click (equal ends) selects 30 minutes. */
export function finishedRange(from: Date, to: Date): TimeRange {
  const [startDate, later] = from <= to ? [from, to] : [to, from];
  const endDate =
    later.getTime() === startDate.getTime()
      ? new Date(startDate.getTime() + CLICK_SELECTION_MINUTES * 60_000)
      : later;
  return { startDate, endDate };
}

/** The part of a range inside one day (00:00 to 23:59:59.999), or null when it misses the day. */
export function clipToDay(range: TimeRange, day: Date): TimeRange | null {
  const dayStart = startOfDay(day);
  const dayEnd = endOfDay(day);
  const [from, to] =
    range.startDate <= range.endDate ? [range.startDate, range.endDate] : [range.endDate, range.startDate];
  if (to < dayStart || from > dayEnd) return null;
  return { startDate: from < dayStart ? dayStart : from, endDate: to > dayEnd ? dayEnd : to };
}
