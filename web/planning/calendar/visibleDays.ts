import { addDays, startOfDay } from './days';
// Which days the grid shows: the Sunday-to-Saturday week for seven days, else the focus date in
// the middle.

export function firstVisibleDay(focusDate: Date, dayCount: number): Date {
  const back = dayCount === 7 ? focusDate.getDay() : Math.floor((dayCount - 1) / 2);
  return addDays(startOfDay(focusDate), -back);
}

export function visibleDays(focusDate: Date, dayCount: number): Date[] {
  const first = firstVisibleDay(focusDate, dayCount);
  return Array.from({ length: dayCount }, (_, offset) => addDays(startOfDay(first), offset));
}

/** The last instant of a day: 23:59:59.999 local time. */
export function endOfDay(day: Date): Date {
  return new Date(addDays(startOfDay(day), 1).getTime() - 1);
}
