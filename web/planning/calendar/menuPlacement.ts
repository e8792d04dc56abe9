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

/** The gap between the action row and a list it opens. */
export const LIST_GAP = 4;

/**
 * A list the action row opens (reschedule, delete) hangs from the row: below it, centred on it,
 * or above it when its bottom would come within 8 px of the window's bottom; when it fits on
 * neither side, 8 px above the window's bottom (8 px from the top when taller than the window). Moved sideways as far as needed to stay inside the window.
 */
export function placeByRow(
  row: { left: number; right: number; top: number; bottom: number },
  list: { width: number; height: number },
  window: { width: number; height: number },
): { top: number; left: number } {
  const centred = (row.left + row.right - list.width) / 2;
  const left = Math.max(MENU_MARGIN, Math.min(centred, window.width - list.width - MENU_MARGIN));
  const below = row.bottom + LIST_GAP;
  const above = row.top - LIST_GAP - list.height;
  let top: number;
  if (below + list.height + MENU_MARGIN <= window.height) top = below;
  else if (above >= MENU_MARGIN) top = above;
  else top = Math.max(MENU_MARGIN, window.height - list.height - MENU_MARGIN);
  return { top: Math.round(top), left: Math.round(left) };
}
