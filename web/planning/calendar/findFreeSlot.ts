// The first free stretch of a given length in one day, inside the user's day window, on the
// quarter hour.
import type { CalendarEvent } from './calendarEvent';

export interface DayWindow {
  startTime?: string | null;
  endTime?: string | null;
}

export interface TimeSlot {
  start: Date;
  end: Date;
}

const STEP_MINUTES = 15;

function hoursAndMinutes(text: string | null | undefined, fallback: [number, number]): [number, number] {
  if (!text) return fallback;
  const [hours, minutes] = text.split(':').map((part) => Number.parseInt(part, 10));
  if (hours === undefined || minutes === undefined || Number.isNaN(hours) || Number.isNaN(minutes)) {
    return fallback;
  }
  return [hours, minutes];
}

function atTime(day: Date, [hours, minutes]: [number, number]): Date {
  const at = new Date(day);
  at.setHours(hours, minutes, 0, 0);
  return at;
}

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

function roundUpToStep(at: Date): Date {
  const rounded = new Date(at);
  const minutes = Math.ceil(rounded.getMinutes() / STEP_MINUTES) * STEP_MINUTES;
  rounded.setMinutes(minutes, 0, 0); // 60 carries into the next hour
  return rounded;
}

export function findFreeSlot(
  day: Date,
  minutes: number,
  events: readonly CalendarEvent[],
  dayWindow: DayWindow = {},
  excludedId?: string,
): TimeSlot {
  const now = new Date();
  const windowStartTime = hoursAndMinutes(dayWindow.startTime, [8, 0]);
  const windowStart = atTime(day, windowStartTime);
  const windowEnd = atTime(day, hoursAndMinutes(dayWindow.endTime, [22, 0]));
  const lengthMs = minutes * 60_000;

  const busy = events
    .filter(
      (event) =>
        event.id !== excludedId && sameDay(event.start, day) && event.start.getTime() !== event.end.getTime(),
    )
    .map((event) => ({ start: event.start.getTime(), end: event.end.getTime() }))
    .sort((a, b) => a.start - b.start);

  let candidate = roundUpToStep(sameDay(day, now) && now > windowStart ? now : windowStart);
  while (candidate < windowEnd) {
    const start = candidate.getTime();
    const end = start + lengthMs;
    const clashes = busy.some(
      (stretch) =>
        (stretch.start <= start && start < stretch.end) ||
        (stretch.start < end && end <= stretch.end) ||
        (start <= stretch.start && end >= stretch.end),
    );
    if (!clashes && end <= windowEnd.getTime()) return { start: candidate, end: new Date(end) };
    candidate = new Date(start + STEP_MINUTES * 60_000);
  }

  const nextDay = new Date(day);
  nextDay.setDate(nextDay.getDate() + 1);
  const start = atTime(nextDay, windowStartTime);
  return { start, end: new Date(start.getTime() + lengthMs) };
}
