// The days the list shows: the focus day alone, or the day before, the focus day and the day after.
import { addDays, startOfDay } from '../calendar/days';

export type DayCount = 1 | 3;

export function visibleDays(focusDate: Date, dayCount: DayCount): Date[] {
  const first = addDays(startOfDay(focusDate), -Math.floor((dayCount - 1) / 2));
  return Array.from({ length: dayCount }, (_, offset) => addDays(first, offset));
}
