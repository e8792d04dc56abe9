// What the main screen shows first after the onboarding: the list view on the first planned day.
import { startOfDay } from '../../planning/calendar/days';
import type { PlanRow } from './planRows';

export const CALENDAR_VIEW_MODE_KEY = 'calendar_view_mode';
export const DAY_LIST_COUNT_KEY = 'day_list_count';
export const ONBOARDING_FOCUS_DATE_KEY = 'onboarding_focus_date';

/** Today with one day when something is planned today or nothing is dated; else the earliest day with three. */
export function applyFirstDayView(rows: readonly PlanRow[], now: Date = new Date()): void {
  const today = startOfDay(now).getTime();
  const days = rows
    .flatMap((row) => (row.start ? [startOfDay(row.start).getTime()] : []))
    .sort((a, b) => a - b);
  const focusesToday = days.length === 0 || days.includes(today);
  const focusDay = focusesToday ? today : (days[0] ?? today);
  try {
    localStorage.setItem(CALENDAR_VIEW_MODE_KEY, 'list');
    localStorage.setItem(DAY_LIST_COUNT_KEY, focusesToday ? '1' : '3');
    localStorage.setItem(ONBOARDING_FOCUS_DATE_KEY, new Date(focusDay).toISOString());
  } catch {
    // Without storage the main screen opens as it would anyway.
  }
}
