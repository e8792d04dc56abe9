// Calendar-day arithmetic in local time. Days are stepped by date, not by 24 hours, so a
// daylight-saving change never moves a day's midnight.

export function startOfDay(at: Date): Date {
  const day = new Date(at);
  day.setHours(0, 0, 0, 0);
  return day;
}

export function addDays(at: Date, days: number): Date {
  const moved = new Date(at);
  moved.setDate(moved.getDate() + days);
  return moved;
}

const MS_PER_DAY = 86_400_000;

/** Whole days from the local midnight of `from` to that of `to` (rounded, so a DST change counts as none). */
export function calendarDaysBetween(from: Date, to: Date): number {
  return Math.round((startOfDay(to).getTime() - startOfDay(from).getTime()) / MS_PER_DAY);
}

export function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** The day at a time of day given in minutes from midnight (1,440 is the next midnight). */
export function atMinutes(day: Date, minutes: number): Date {
  const at = startOfDay(day);
  at.setHours(Math.floor(minutes / 60), minutes % 60, 0, 0);
  return at;
}

/** The local date as YYYY-MM-DD. */
export function localIsoDate(at: Date): string {
  const month = String(at.getMonth() + 1).padStart(2, '0');
  const day = String(at.getDate()).padStart(2, '0');
  return `${at.getFullYear()}-${month}-${day}`;
}

/** The local midnight of a YYYY-MM-DD date, or null when the text is no such date. */
export function parseLocalIsoDate(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const at = new Date(year, month, day);
  return at.getFullYear() === year && at.getMonth() === month && at.getDate() === day ? at : null;
}

/** The last instant of the day: 23:59:59.999 local time. */
export function endOfDay(at: Date): Date {
  const end = startOfDay(at);
  end.setHours(23, 59, 59, 999);
  return end;
}

/** The first day the views show: the week's Sunday for seven days, else the focus day centred. */
export function firstVisibleDay(focusDate: Date, dayCount: number): Date {
  const back = dayCount === 7 ? focusDate.getDay() : Math.floor((dayCount - 1) / 2);
  return addDays(startOfDay(focusDate), -back);
}

/** The days the views show, from `firstVisibleDay` on. */
export function visibleDays(focusDate: Date, dayCount: number): Date[] {
  const first = firstVisibleDay(focusDate, dayCount);
  return Array.from({ length: dayCount }, (_, offset) => addDays(first, offset));
}
