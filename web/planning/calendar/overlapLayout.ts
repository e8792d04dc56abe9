// How overlapping blocks share a day's column. Each block is laid out against its own overlap set
// (not a cluster), so neighbours can get different totals.
import type { CalendarEvent } from './calendarEvent';
import { visualEnd } from './gridGeometry';
import { lowerBound, upperBound } from './sortedSearch';

export interface BlockLayout {
  width: number;
  left: number;
  index: number;
  total: number;
}

/** Start ascending; equal starts put the longer first; ties keep the given order (sort is stable). */
function byStartThenLongest(a: CalendarEvent, b: CalendarEvent): number {
  return a.start.getTime() - b.start.getTime() || b.end.getTime() - a.end.getTime();
}

/** The share of a column that the `index`th of `total` overlapping blocks takes. */
export function layoutOf(index: number, total: number): BlockLayout {
  const width = 100 / total;
  return { width, left: index * width, index, total };
}

/** The definition: one event against every event of its day that overlaps it. */
export function layoutOverlappingEvents(
  event: CalendarEvent,
  dayEvents: readonly CalendarEvent[],
): BlockLayout {
  const start = event.start.getTime();
  const end = visualEnd(event);
  const overlapping = dayEvents
    .filter((other) => other.start.getTime() < end && visualEnd(other) > start)
    .sort(byStartThenLongest);
  const index = Math.max(
    0,
    overlapping.findIndex((other) => other.id === event.id),
  );
  return layoutOf(index, Math.max(1, overlapping.length));
}

export const getEventLayout = layoutOverlappingEvents;

/**
 * The same layouts as `layoutOverlappingEvents` for every event of a day, in one sort and two
 * binary searches per event instead of one overlap set each.
 *
 * In the sorted order, an event's overlap set is the prefix of events starting before its visual
 * end, minus the earlier ones whose visual end is at or before its start. Every later event in
 * that prefix overlaps it (its visual end lies after its own start), and no event after the event
 * itself can end by its start, so those can be counted among all the visual ends at once.
 */
export function layoutDay(dayEvents: readonly CalendarEvent[]): BlockLayout[] {
  const count = dayEvents.length;
  const order = dayEvents.map((_, position) => position);
  order.sort(
    (a, b) => byStartThenLongest(dayEvents[a] as CalendarEvent, dayEvents[b] as CalendarEvent) || a - b,
  );
  const starts = new Float64Array(count);
  const ends = new Float64Array(count);
  order.forEach((position, rank) => {
    const event = dayEvents[position] as CalendarEvent;
    starts[rank] = event.start.getTime();
    ends[rank] = visualEnd(event);
  });
  const sortedEnds = Float64Array.from(ends).sort();

  const layouts = new Array<BlockLayout>(count);
  order.forEach((position, rank) => {
    const prefix = lowerBound(starts, ends[rank] ?? 0);
    const endedBefore = upperBound(sortedEnds, starts[rank] ?? 0);
    layouts[position] = layoutOf(rank - endedBefore, prefix - endedBefore);
  });
  return layouts;
}

const laidOut = new WeakMap<readonly CalendarEvent[], BlockLayout[]>();

/**
 * `layoutDay` once per list of a day's events: a column drawn again for the same list (the grid
 * shown again after the day list, another day count) reuses the layouts it had.
 */
export function dayLayouts(dayEvents: readonly CalendarEvent[]): BlockLayout[] {
  let layouts = laidOut.get(dayEvents);
  if (!layouts) {
    layouts = layoutDay(dayEvents);
    laidOut.set(dayEvents, layouts);
  }
  return layouts;
}
