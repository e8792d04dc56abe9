// What the main screen shows first after the onboarding: the list view on the first planned day.
import { startOfDay } from '../../planning/calendar/days';
import {
  LIST_DAY_COUNT_KEY,
  ONBOARDING_FOCUS_DATE_KEY,
  VIEW_MODE_KEY,
  writeStored,
} from '../../shell/kit/localStore';
import type { PlanRow } from './planRows';

/** Today with one day when something is planned today or nothing is dated; else the earliest day with three. */
export function applyFirstDayView(rows: readonly PlanRow[], now: Date = new Date()): void {
  const today = startOfDay(now).getTime();
  const days = rows
    .flatMap((row) => (row.start ? [startOfDay(row.start).getTime()] : []))
    .sort((a, b) => a - b);
  const focusesToday = days.length === 0 || days.includes(today);
  const focusDay = focusesToday ? today : (days[0] ?? today);
  // Without storage the main screen opens as it would anyway: the first refused write ends it.
  void (
    writeStored(VIEW_MODE_KEY, 'list') &&
    writeStored(LIST_DAY_COUNT_KEY, focusesToday ? '1' : '3') &&
    writeStored(ONBOARDING_FOCUS_DATE_KEY, new Date(focusDay).toISOString())
  );
}
