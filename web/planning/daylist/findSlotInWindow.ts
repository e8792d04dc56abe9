// The first free quarter-hour slot of a given length inside a window of one day. Unlike the
// planner's free-slot finder it never moves to another day: with no room left the slot starts
// at the first candidate, overlapping.
import type { CalendarEvent } from '../calendar/calendarEvent';
import { parseClock } from '../calendar/clock';
import { atMinutes } from '../calendar/days';
import {
  busyStretches,
  firstFreeSlot,
  roundUpToQuarter,
  type DayWindow,
  type TimeSlot,
} from '../calendar/findFreeSlot';

export function findSlotInWindow(
  day: Date,
  minutes: number,
  events: readonly CalendarEvent[],
  window: DayWindow,
  earliestStart?: Date,
): TimeSlot {
  // Here an absent bound means the whole day.
  const windowStart = atMinutes(day, parseClock(window.startTime) ?? 0);
  const windowEnd = atMinutes(day, parseClock(window.endTime) ?? 1_440);
  const lengthMs = minutes * 60_000;

  const fromEarliest = earliestStart && earliestStart > windowStart && earliestStart < windowEnd;
  const first = roundUpToQuarter(fromEarliest ? earliestStart : windowStart);
  return (
    firstFreeSlot(first, windowEnd, lengthMs, busyStretches(events, day)) ?? {
      start: first,
      end: new Date(first.getTime() + lengthMs),
    }
  );
}
