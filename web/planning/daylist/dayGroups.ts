// The events of the visible days, each day split into its periods, in one pass over the list.
import type { CalendarEvent } from '../calendar/calendarEvent';
import { addDays, localIsoDate } from '../calendar/days';
import { dayPeriods, groupByPeriod, type PeriodGroups } from './periods';

export interface DayGroup {
  day: Date;
  dayIso: string;
  periods: PeriodGroups<CalendarEvent>;
  /** The last row of the day, the one drawn without a bottom border. */
  lastEventId: string | null;
}

/** `days` are consecutive local midnights, as the list shows them. */
export function groupVisibleDays(events: readonly CalendarEvent[], days: readonly Date[]): DayGroup[] {
  // Midnights of the days and of the day after the last; days may differ in length (DST).
  const bounds = days.map((day) => day.getTime());
  const last = days.at(-1);
  if (last) bounds.push(addDays(last, 1).getTime());
  const from = bounds[0] ?? 0;
  const to = bounds.at(-1) ?? 0;
  const buckets: CalendarEvent[][] = days.map(() => []);

  for (const event of events) {
    const start = event.start.getTime();
    if (start < from || start >= to) continue;
    let index = 0;
    while (start >= (bounds[index + 1] ?? to)) index += 1;
    buckets[index]?.push(event);
  }

  return days.map((day, index) => {
    const periods = groupByPeriod(buckets[index] ?? []);
    let lastEventId: string | null = null;
    for (const period of dayPeriods) lastEventId = periods[period.key].at(-1)?.id ?? lastEventId;
    return { day, dayIso: localIsoDate(day), periods, lastEventId };
  });
}

const sameRows = (a: readonly CalendarEvent[], b: readonly CalendarEvent[]) =>
  a.length === b.length && a.every((event, index) => event === b[index]);

function sameDayGroup(a: DayGroup, b: DayGroup): boolean {
  return (
    a.dayIso === b.dayIso &&
    a.lastEventId === b.lastEventId &&
    dayPeriods.every((period) => sameRows(a.periods[period.key], b.periods[period.key]))
  );
}

/**
 * `groupVisibleDays` that hands back the group of a day whose rows did not change, and the rows of
 * a period that did not change, as the same objects as last time, so the columns and periods that
 * show them skip their redraw.
 */
export function createDayGrouper(): typeof groupVisibleDays {
  let previous: DayGroup[] = [];
  return (events, days) => {
    const next = groupVisibleDays(events, days).map((group) => {
      const held = previous.find((candidate) => candidate.dayIso === group.dayIso);
      if (!held) return group;
      if (sameDayGroup(held, group)) return held;
      // The day changed: its periods that kept their rows keep their lists.
      for (const period of dayPeriods) {
        if (sameRows(held.periods[period.key], group.periods[period.key])) {
          group.periods[period.key] = held.periods[period.key];
        }
      }
      return group;
    });
    previous = next;
    return next;
  };
}
