// Where a list opened from the event menu goes so that it stays inside the window.
import { PLACEMENT_MARGIN } from '../../shell/kit/placement';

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
  if (menu.right + LIST_GAP + list.width + PLACEMENT_MARGIN <= window.width) left = menu.right + LIST_GAP;
  else if (menu.left - LIST_GAP - list.width >= PLACEMENT_MARGIN) left = menu.left - LIST_GAP - list.width;
  else left = Math.max(PLACEMENT_MARGIN, window.width - list.width - PLACEMENT_MARGIN);
  const top = Math.max(PLACEMENT_MARGIN, Math.min(anchorTop, window.height - list.height - PLACEMENT_MARGIN));
  return { top, left };
}
