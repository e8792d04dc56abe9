// The events of the visible days, each day split into its periods, in one pass over the list.
import type { CalendarEvent } from '../calendar/calendarEvent';
import { addDays, localIsoDate } from '../calendar/days';
import { dayPeriods, groupByPeriod, type PeriodGroups } from './periods';
import { sameItems } from '../../shell/kit/sameItems';

export interface DayGroup {
  day: Date;
  dayIso: string;
  periods: PeriodGroups<CalendarEvent>;
  /** The last row of the day, the one drawn without a bottom border. */
  lastEventId: string | null;
}

/** Midnights of the days and of the day after the last; days may differ in length (DST). */
function dayBounds(days: readonly Date[]): number[] {
  const bounds = days.map((day) => day.getTime());
  const last = days.at(-1);
  if (last) bounds.push(addDays(last, 1).getTime());
  return bounds;
}

/** The index of the day an event starts on, or -1 outside the days. */
function dayIndexOf(event: CalendarEvent, bounds: readonly number[]): number {
  const start = event.start.getTime();
  const to = bounds.at(-1) ?? 0;
  if (start < (bounds[0] ?? 0) || start >= to) return -1;
  let index = 0;
  while (start >= (bounds[index + 1] ?? to)) index += 1;
  return index;
}

function dayGroupOf(day: Date, events: readonly CalendarEvent[]): DayGroup {
  const periods = groupByPeriod(events);
  let lastEventId: string | null = null;
  for (const period of dayPeriods) lastEventId = periods[period.key].at(-1)?.id ?? lastEventId;
  return { day, dayIso: localIsoDate(day), periods, lastEventId };
}

/** `days` are consecutive local midnights, as the list shows them. */
export function groupVisibleDays(events: readonly CalendarEvent[], days: readonly Date[]): DayGroup[] {
  const bounds = dayBounds(days);
  const buckets: CalendarEvent[][] = days.map(() => []);
  for (const event of events) {
    const index = dayIndexOf(event, bounds);
    if (index >= 0) buckets[index]?.push(event);
  }
  return days.map((day, index) => dayGroupOf(day, buckets[index] ?? []));
}

function sameDayGroup(a: DayGroup, b: DayGroup): boolean {
  return (
    a.dayIso === b.dayIso &&
    a.lastEventId === b.lastEventId &&
    dayPeriods.every((period) => sameItems(a.periods[period.key], b.periods[period.key]))
  );
}

interface Grouped {
  events: readonly CalendarEvent[];
  bounds: string;
  /** The day index of each event, by its place in `events`. */
  dayIndexes: number[];
  /** Each day's events in the order of the list, by day. */
  buckets: Map<string, CalendarEvent[]>;
  groups: DayGroup[];
}

/**
 * `groupVisibleDays` that places again only the events that are not the same objects at the same
 * places as last time, and splits into periods only the days whose events changed: the group of
 * a day whose rows did not change, and the rows of a period that did not change, come back as the
 * same objects as last time, so the columns and periods that show them skip their redraw.
 */
export function createDayGrouper(): typeof groupVisibleDays {
  let before: Grouped | null = null;
  return (events, days) => {
    const bounds = dayBounds(days);
    const boundsKey = bounds.join();
    const placedBefore = before?.bounds === boundsKey ? before : null;
    const buckets: CalendarEvent[][] = days.map(() => []);
    const dayIndexes = events.map((event, at) => {
      const index =
        placedBefore?.events[at] === event ? (placedBefore.dayIndexes[at] ?? -1) : dayIndexOf(event, bounds);
      if (index >= 0) buckets[index]?.push(event);
      return index;
    });
    const byDay = new Map<string, CalendarEvent[]>();
    const groups = days.map((day, index) => {
      const bucket = buckets[index] ?? [];
      const dayIso = localIsoDate(day);
      byDay.set(dayIso, bucket);
      const held = before?.groups.find((candidate) => candidate.dayIso === dayIso);
      const heldBucket = before?.buckets.get(dayIso);
      if (held && heldBucket && sameItems(heldBucket, bucket)) return held;
      const group = dayGroupOf(day, bucket);
      if (!held) return group;
      if (sameDayGroup(held, group)) return held;
      // The day changed: its periods that kept their rows keep their lists.
      for (const period of dayPeriods) {
        if (sameItems(held.periods[period.key], group.periods[period.key])) {
          group.periods[period.key] = held.periods[period.key];
        }
      }
      return group;
    });
    before = { events, bounds: boundsKey, dayIndexes, buckets: byDay, groups };
    return groups;
  };
}
