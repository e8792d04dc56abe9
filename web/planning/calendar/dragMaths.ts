// Pointer travel to time: vertical travel follows the grid's own scale (a slot's height is a
// slot's minutes) in 5-minute steps, so a block stays under the pointer; one day column of
// horizontal travel is one day.
import { HOUR_COLUMN_WIDTH, SLOT_HEIGHT, SLOT_MINUTES } from './gridGeometry';
import { addDays, calendarDaysBetween } from './days';

export const MOVE_THRESHOLD_PX = 3;
const STEP_MINUTES = 5;
const MINUTE_MS = 60_000;

export type ResizeHandle = 'top' | 'bottom';

/** How far from a resizable edge of a block a press takes hold of it: the strip the theme draws. */
const RESIZE_STRIP_PX = 4;

/**
 * The edge whose strip is under a press `y` px down a block `height` px tall, among the block's
 * resizable `edges`; none for a press elsewhere, or outside the block.
 */
export function edgeAt(
  y: number,
  height: number,
  edges: { top: boolean; bottom: boolean },
): ResizeHandle | undefined {
  if (y < 0 || y > height) return undefined;
  if (edges.top && y < RESIZE_STRIP_PX) return 'top';
  if (edges.bottom && height - y <= RESIZE_STRIP_PX) return 'bottom';
  return undefined;
}

export function hasMovedPastThreshold(dx: number, dy: number): boolean {
  return Math.abs(dx) > MOVE_THRESHOLD_PX || Math.abs(dy) > MOVE_THRESHOLD_PX;
}

/** Minutes for a vertical travel; halves round towards positive infinity (3 px down is +5). */
export function minutesForTravel(dy: number): number {
  // One division, so that a whole number of pixels lands exactly on a half step.
  return Math.round((dy * SLOT_MINUTES) / (SLOT_HEIGHT * STEP_MINUTES)) * STEP_MINUTES + 0;
}

export function dayColumnWidth(calendarWidth: number, dayCount: number): number {
  return dayCount > 0 ? (calendarWidth - HOUR_COLUMN_WIDTH) / dayCount : 0;
}

export function daySteps(dx: number, columnWidth: number): number {
  return columnWidth > 0 ? Math.round(dx / columnWidth) + 0 : 0;
}

export interface Times {
  start: Date;
  end: Date;
}

/** The first and the last day the grid shows. */
export interface ShownDays {
  first: Date;
  last: Date;
}

/**
 * The times a move reaches. With the days shown, the start's day stays among them: a pointer
 * beyond the grid's first or last column (or past midnight above or below it) holds the block
 * on the day at that edge.
 */
export function movedTimes(
  original: Times,
  dx: number,
  dy: number,
  columnWidth: number,
  shown?: ShownDays,
): Times {
  const offset = minutesForTravel(dy) * MINUTE_MS;
  let days = daySteps(dx, columnWidth);
  const start = new Date(original.start.getTime() + offset);
  if (shown) {
    const reached = addDays(start, days);
    const beforeFirst = calendarDaysBetween(reached, shown.first);
    const afterLast = calendarDaysBetween(shown.last, reached);
    if (beforeFirst > 0) days += beforeFirst;
    else if (afterLast > 0) days -= afterLast;
  }
  return {
    start: addDays(start, days),
    end: addDays(new Date(original.end.getTime() + offset), days),
  };
}

/** The new edge of a resize, or null when it would reach or pass the other edge. */
export function resizedTimes(original: Times, handle: ResizeHandle, dy: number): Partial<Times> | null {
  const offset = minutesForTravel(dy) * MINUTE_MS;
  if (handle === 'top') {
    const start = new Date(original.start.getTime() + offset);
    return start < original.end ? { start } : null;
  }
  const end = new Date(original.end.getTime() + offset);
  return end > original.start ? { end } : null;
}
