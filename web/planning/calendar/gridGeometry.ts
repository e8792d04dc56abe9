// The week grid's geometry: how minutes become pixels, which events belong to a day's column and
// where a block sits in it.
import type { CalendarEvent } from './calendarEvent';
import { addDays, startOfDay } from './days';

export const SLOT_MINUTES = 30;
export const SLOT_HEIGHT = 36;
export const SLOTS_PER_HOUR = 2;
export const SLOTS_PER_DAY = 48;
export const MINUTES_PER_DAY = 1_440;
export const HOUR_COLUMN_WIDTH = 56;
export const MIN_BLOCK_HEIGHT = 12;
/** The minimum computed height expressed in minutes. */
export const MIN_VISUAL_MINUTES = 10;
export const MIN_DRAWN_HEIGHT = 14;

const MINUTE_MS = 60_000;

export interface TimeSlot {
  hour: number;
  minute: 0 | 30;
}

export const timeSlots: readonly TimeSlot[] = Array.from({ length: SLOTS_PER_DAY }, (_, index) => ({
  hour: Math.floor(index / SLOTS_PER_HOUR),
  minute: index % SLOTS_PER_HOUR === 0 ? 0 : 30,
}));

export interface BlockPosition {
  top: number;
  height: number;
}

export interface ClipFlags {
  clippedTop: boolean;
  clippedBottom: boolean;
}

export function pixelsForMinutes(minutes: number): number {
  return (minutes * SLOT_HEIGHT) / SLOT_MINUTES;
}

/** How tall a block of `minutes` in a column is laid out: never under the least block height. */
export function heightForMinutes(minutes: number): number {
  return Math.max(pixelsForMinutes(minutes), MIN_BLOCK_HEIGHT);
}

export function minutesForPixels(pixels: number): number {
  return (pixels * SLOT_MINUTES) / SLOT_HEIGHT;
}

/** The end an event occupies: never less than the minimum visual duration after its start. */
export function visualEnd(event: CalendarEvent): number {
  return Math.max(event.end.getTime(), event.start.getTime() + MIN_VISUAL_MINUTES * MINUTE_MS);
}

/** A day's column as times: its midnight and the next one (ms). */
export interface DaySpan {
  start: number;
  next: number;
}

export function daySpan(day: Date): DaySpan {
  const midnight = startOfDay(day);
  return { start: midnight.getTime(), next: addDays(midnight, 1).getTime() };
}

/** Whether the event belongs to the column: it starts in the day, or runs into it. */
export function isInDay(event: CalendarEvent, span: DaySpan): boolean {
  const start = event.start.getTime();
  return (
    (start >= span.start && start < span.next) || (start < span.next && event.end.getTime() > span.start)
  );
}

export function getEventsForDay(events: readonly CalendarEvent[], day: Date): CalendarEvent[] {
  const span = daySpan(day);
  return events.filter((event) => isInDay(event, span));
}

export function eventClipFlags(event: CalendarEvent, day: Date): ClipFlags {
  return clipFlagsIn(event, daySpan(day));
}

/** `eventClipFlags` for a column whose span is already known. */
export function clipFlagsIn(event: CalendarEvent, span: DaySpan): ClipFlags {
  return { clippedTop: event.start.getTime() < span.start, clippedBottom: event.end.getTime() > span.next };
}

const minuteOfDay = (at: Date) => at.getHours() * 60 + at.getMinutes();

export function getEventPosition(event: CalendarEvent, day: Date): BlockPosition {
  return positionIn(event, daySpan(day));
}

/** `getEventPosition` for a column whose span is already known. */
export function positionIn(event: CalendarEvent, span: DaySpan): BlockPosition {
  const startMinute = event.start.getTime() <= span.start ? 0 : minuteOfDay(event.start);
  const endMinute = event.end.getTime() >= span.next ? MINUTES_PER_DAY : minuteOfDay(event.end);
  const top = pixelsForMinutes(startMinute);
  return { top, height: heightForMinutes(endMinute - startMinute) };
}

/** The y of a time of day in a column, as the selection and the drop preview draw it. */
export function yForTime(at: Date): number {
  return (at.getHours() * SLOTS_PER_HOUR + at.getMinutes() / SLOT_MINUTES) * SLOT_HEIGHT;
}

/** The time a pointer at `offsetY` within a slot means: the slot's start, or 15 minutes past it. */
export function slotMinuteAt(slot: TimeSlot, offsetY: number): number {
  return slot.minute + (offsetY >= SLOT_HEIGHT / 2 ? 15 : 0);
}

/** The slot under a y within a day column, and the pointer's offset inside it. */
export function slotAtY(y: number): { slot: TimeSlot; offsetY: number } {
  const index = Math.min(SLOTS_PER_DAY - 1, Math.max(0, Math.floor(y / SLOT_HEIGHT)));
  const slot = timeSlots[index] ?? { hour: 0, minute: 0 };
  return { slot, offsetY: Math.min(SLOT_HEIGHT - 1, Math.max(0, y - index * SLOT_HEIGHT)) };
}
