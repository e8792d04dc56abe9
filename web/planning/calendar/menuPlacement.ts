// Where a menu opened at the pointer goes so that it stays inside the window.
export const MENU_MARGIN = 8;

/** One axis: after the pointer when it fits, else before it, else against the far edge. */
export function placeOnAxis(pointer: number, size: number, windowSize: number): number {
  if (pointer + size + MENU_MARGIN <= windowSize) return pointer;
  if (pointer - size - MENU_MARGIN >= 0) return pointer - size;
  return Math.max(MENU_MARGIN, windowSize - size - MENU_MARGIN);
}

export function placeMenu(
  pointer: { x: number; y: number },
  size: { width: number; height: number },
  window: { width: number; height: number },
): { top: number; left: number } {
  return {
    top: placeOnAxis(pointer.y, size.height, window.height),
    left: placeOnAxis(pointer.x, size.width, window.width),
  };
}

/** A list under the action row opens above it when its bottom would come too near the window's. */
export function listOpensAbove(rowBottom: number, listHeight: number, windowHeight: number): boolean {
  return rowBottom + listHeight > windowHeight - MENU_MARGIN;
}
