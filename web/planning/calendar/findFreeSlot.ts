// The first free stretch of a given length in one day, inside the user's day window, on the
// quarter hour. The walk and its clash test serve every slot finder of the planner.
import type { CalendarEvent } from './calendarEvent';
import { parseClock } from './clock';
import { addDays, atMinutes, sameDay } from './days';

export interface DayWindow {
  startTime?: string | null;
  endTime?: string | null;
}

export interface TimeSlot {
  start: Date;
  end: Date;
}

interface Stretch {
  start: number;
  end: number;
}

const STEP_MS = 15 * 60_000;
const DEFAULT_START = 8 * 60;
const DEFAULT_END = 22 * 60;

/** Moves a time forward to the next quarter hour; only the minutes count, seconds are dropped. */
export function roundUpToQuarter(at: Date): Date {
  const rounded = new Date(at);
  rounded.setMinutes(Math.ceil(rounded.getMinutes() / 15) * 15, 0, 0); // 60 carries into the next hour
  return rounded;
}

/**
 * The busy stretches of a day: events starting on it (an event begun the day before is not
 * counted) that have a length, sorted by start.
 */
export function busyStretches(events: readonly CalendarEvent[], day: Date, excludedId?: string): Stretch[] {
  return events
    .filter(
      (event) =>
        event.id !== excludedId && sameDay(event.start, day) && event.start.getTime() !== event.end.getTime(),
    )
    .map((event) => ({ start: event.start.getTime(), end: event.end.getTime() }))
    .sort((a, b) => a.start - b.start);
}

function clashes(busy: readonly Stretch[], start: number, end: number): boolean {
  return busy.some(
    (stretch) =>
      (stretch.start <= start && start < stretch.end) ||
      (stretch.start < end && end <= stretch.end) ||
      (start <= stretch.start && end >= stretch.end),
  );
}

/** From the first candidate on, in quarter-hour steps: the first free slot ending by the window end. */
export function firstFreeSlot(
  firstCandidate: Date,
  windowEnd: Date,
  lengthMs: number,
  busy: readonly Stretch[],
): TimeSlot | null {
  for (let start = firstCandidate.getTime(); start < windowEnd.getTime(); start += STEP_MS) {
    const end = start + lengthMs;
    if (end <= windowEnd.getTime() && !clashes(busy, start, end)) {
      return { start: new Date(start), end: new Date(end) };
    }
  }
  return null;
}

export function findFreeSlot(
  day: Date,
  minutes: number,
  events: readonly CalendarEvent[],
  dayWindow: DayWindow = {},
  excludedId?: string,
): TimeSlot {
  const now = new Date();
  const startMinutes = parseClock(dayWindow.startTime) ?? DEFAULT_START;
  const windowStart = atMinutes(day, startMinutes);
  const windowEnd = atMinutes(day, parseClock(dayWindow.endTime) ?? DEFAULT_END);
  const lengthMs = minutes * 60_000;

  const first = roundUpToQuarter(sameDay(day, now) && now > windowStart ? now : windowStart);
  const free = firstFreeSlot(first, windowEnd, lengthMs, busyStretches(events, day, excludedId));
  if (free) return free;

  const start = atMinutes(addDays(day, 1), startMinutes);
  return { start, end: new Date(start.getTime() + lengthMs) };
}
