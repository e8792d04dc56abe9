// A typed 24-hour time (HH:MM) moves a block's start, keeping its length, or its end.
import { atMinutes } from './days';

const TIME_PATTERN = /^([01]\d|2[0-3]):([0-5]\d)$/;

export function parseTimeText(text: string): { hours: number; minutes: number } | null {
  const match = TIME_PATTERN.exec(text.trim());
  if (!match) return null;
  return { hours: Number(match[1]), minutes: Number(match[2]) };
}

export interface EditedTimes {
  start: Date;
  end: Date;
}

/** A new start on the start's own date, keeping the length; null when not a time or unchanged. */
export function timesForNewStart(current: EditedTimes, text: string): EditedTimes | null {
  const time = parseTimeText(text);
  if (!time) return null;
  const start = atMinutes(current.start, time.hours * 60 + time.minutes);
  if (start.getTime() === current.start.getTime()) return null;
  return { start, end: new Date(start.getTime() + (current.end.getTime() - current.start.getTime())) };
}

/** A new end on the end's own date; null when not a time, unchanged or not after the start. */
export function timesForNewEnd(current: EditedTimes, text: string): EditedTimes | null {
  const time = parseTimeText(text);
  if (!time) return null;
  const end = atMinutes(current.end, time.hours * 60 + time.minutes);
  if (end.getTime() === current.end.getTime() || end <= current.start) return null;
  return { start: current.start, end };
}
