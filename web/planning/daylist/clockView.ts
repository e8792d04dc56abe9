// What the day list's clock changes on screen: which day is today, and which rows are done or in
// focus. Two instants with the same view draw the same list, so the clock need not redraw it.
import { localIsoDate } from '../calendar/days';
import type { DayGroup } from './dayGroups';
import { isDone, isInFocus } from './PeriodSection';
import { dayPeriods } from './periods';

export function clockView(groups: readonly DayGroup[], now: number): string {
  const marks = [localIsoDate(new Date(now))];
  for (const group of groups) {
    for (const period of dayPeriods) {
      for (const event of group.periods[period.key]) {
        marks.push(isDone(event, now) ? 'd' : isInFocus(event, now) ? 'f' : '-');
      }
    }
  }
  return marks.join('');
}
