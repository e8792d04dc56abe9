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

/** The gap between the menu and a list opened beside it. */
export const LIST_GAP = 4;

/**
 * A list the menu opens (reschedule, delete) goes beside the menu, so that it covers none of the
 * menu's own controls: right of it when it fits, else left of it, else against the window's right
 * edge. Its top is level with `anchorTop` (the action row), raised as far as needed to end 8 px
 * above the window's bottom, never above 8 px from its top.
 */
export function placeBeside(
  menu: { left: number; right: number },
  anchorTop: number,
  list: { width: number; height: number },
  window: { width: number; height: number },
): { top: number; left: number } {
  let left: number;
  if (menu.right + LIST_GAP + list.width + MENU_MARGIN <= window.width) left = menu.right + LIST_GAP;
  else if (menu.left - LIST_GAP - list.width >= MENU_MARGIN) left = menu.left - LIST_GAP - list.width;
  else left = Math.max(MENU_MARGIN, window.width - list.width - MENU_MARGIN);
  const top = Math.max(MENU_MARGIN, Math.min(anchorTop, window.height - list.height - MENU_MARGIN));
  return { top, left };
}
