// Each visible day's events, carried from one event list to the next. A block moved or resized
// changes one record of the list at each pointer step; only the days that record leaves or enters
// get a new list, so the other columns (and their overlap layouts) are not made again.
import type { CalendarEvent } from './calendarEvent';
import { daySpan, isInDay, type DaySpan } from './gridGeometry';
import { lowerBound } from './sortedSearch';
import { sameItems } from '../../shell/kit/sameItems';

export interface DayList {
  /** The day's events, in the order of the whole list (the overlap layout's tie order). */
  events: readonly CalendarEvent[];
  /** Where each of them stands in the whole list, ascending. */
  positions: readonly number[];
}

export interface DayLists {
  weekDates: readonly Date[];
  events: readonly CalendarEvent[];
  days: readonly DayList[];
}

/** Past this many changed records a list is taken as new and each day is made from it again. */
const MAX_PATCHED_RECORDS = 64;

function sameDays(a: readonly Date[], b: readonly Date[]): boolean {
  return a.length === b.length && a.every((day, index) => day.getTime() === b[index]?.getTime());
}

function dayListOf(events: readonly CalendarEvent[], span: DaySpan): DayList {
  const dayEvents: CalendarEvent[] = [];
  const positions: number[] = [];
  events.forEach((event, position) => {
    if (!isInDay(event, span)) return;
    dayEvents.push(event);
    positions.push(position);
  });
  return { events: dayEvents, positions };
}

/** The day lists made from each event list, so a grid drawn again for the same events reuses them. */
const madeFrom = new WeakMap<readonly CalendarEvent[], Map<number, DayList>>();

function remembered(events: readonly CalendarEvent[]): Map<number, DayList> {
  let byDay = madeFrom.get(events);
  if (!byDay) {
    byDay = new Map();
    madeFrom.set(events, byDay);
  }
  return byDay;
}

/** The positions of the records that differ between two lists of the same records, or null. */
function changedPositions(
  before: readonly CalendarEvent[],
  after: readonly CalendarEvent[],
): number[] | null {
  if (before.length !== after.length) return null;
  const changed: number[] = [];
  for (let position = 0; position < after.length; position += 1) {
    const was = before[position] as CalendarEvent;
    const is = after[position] as CalendarEvent;
    if (was === is) continue;
    if (was.id !== is.id || changed.length === MAX_PATCHED_RECORDS) return null;
    changed.push(position);
  }
  return changed;
}

/** The day's list with the changed records put in, taken out or replaced where they stand. */
function patchedDay(
  held: DayList,
  span: DaySpan,
  before: readonly CalendarEvent[],
  after: readonly CalendarEvent[],
  changed: readonly number[],
): DayList {
  const touches = changed.some(
    (position) =>
      isInDay(before[position] as CalendarEvent, span) || isInDay(after[position] as CalendarEvent, span),
  );
  if (!touches) return held;
  const dayEvents = [...held.events];
  const positions = [...held.positions];
  for (const position of changed) {
    const at = lowerBound(positions, position);
    const listed = positions[at] === position;
    const event = after[position] as CalendarEvent;
    const belongs = isInDay(event, span);
    if (listed && belongs) dayEvents[at] = event;
    else if (listed) {
      dayEvents.splice(at, 1);
      positions.splice(at, 1);
    } else if (belongs) {
      dayEvents.splice(at, 0, event);
      positions.splice(at, 0, position);
    }
  }
  return { events: dayEvents, positions };
}

/**
 * The lists of `weekDates` for `events`, from those held for the previous list: a few changed
 * records change only the days they concern; any other change makes each day again, keeping a
 * held day whose items are the same.
 */
export function nextDayLists(
  weekDates: readonly Date[],
  events: readonly CalendarEvent[],
  held: DayLists | null,
): DayLists {
  const byDay = remembered(events);
  const before = held !== null && sameDays(held.weekDates, weekDates) ? held : null;
  const changed = before ? changedPositions(before.events, events) : null;
  const days = weekDates.map((day, index) => {
    const known = byDay.get(day.getTime());
    if (known) return known;
    const span = daySpan(day);
    const previous = before?.days[index];
    let list: DayList;
    if (before && previous && changed) list = patchedDay(previous, span, before.events, events, changed);
    else {
      const fresh = dayListOf(events, span);
      // The same items keep their list, so the column skips; where they stand may have moved.
      list =
        previous && sameItems(previous.events, fresh.events)
          ? { events: previous.events, positions: fresh.positions }
          : fresh;
    }
    byDay.set(day.getTime(), list);
    return list;
  });
  return { weekDates, events, days };
}

const idsOf = new WeakMap<readonly CalendarEvent[], Set<string>>();

/** Whether a day's list holds the record, answered from a set made once per list. */
export function dayHolds(dayEvents: readonly CalendarEvent[], id: string): boolean {
  let ids = idsOf.get(dayEvents);
  if (!ids) {
    ids = new Set(dayEvents.map((event) => event.id));
    idsOf.set(dayEvents, ids);
  }
  return ids.has(id);
}
