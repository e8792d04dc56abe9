// Where a popover goes so that it stays inside the window: which side of its anchor it opens on,
// and how far along an axis it may start. Every menu, list and popover of the page places itself
// with these.

/** The space kept between a popover and the window's edge. */
export const PLACEMENT_MARGIN = 8;

/**
 * Whether a popover opens upward from its anchor. By default it opens downward unless the room
 * below is short of what it needs and there is more room above; preferring above, it opens upward
 * when it fits there or when there is more room above.
 */
export function opensUpward(
  roomBelow: number,
  roomAbove: number,
  needed: number,
  prefer: 'below' | 'above' = 'below',
): boolean {
  return prefer === 'above'
    ? roomAbove >= needed || roomAbove > roomBelow
    : roomBelow < needed && roomAbove > roomBelow;
}

/** A start on one axis kept `margin` away from both edges; too large to fit, it ends at the far one. */
export function keepInside(
  start: number,
  size: number,
  windowSize: number,
  margin = PLACEMENT_MARGIN,
): number {
  return Math.min(Math.max(margin, start), windowSize - size - margin);
}

/** One axis of a popover opened at the pointer: after it when it fits, else before it, else against the far edge. */
export function placeOnAxis(pointer: number, size: number, windowSize: number): number {
  if (pointer + size + PLACEMENT_MARGIN <= windowSize) return pointer;
  if (pointer - size - PLACEMENT_MARGIN >= 0) return pointer - size;
  return Math.max(PLACEMENT_MARGIN, windowSize - size - PLACEMENT_MARGIN);
}

/** A popover opened at the pointer (a context menu). */
export function placeAtPointer(
  pointer: { x: number; y: number },
  size: { width: number; height: number },
  window: { width: number; height: number },
): { top: number; left: number } {
  return {
    top: placeOnAxis(pointer.y, size.height, window.height),
    left: placeOnAxis(pointer.x, size.width, window.width),
  };
}
