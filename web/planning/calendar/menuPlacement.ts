// Where a list opened from the event menu goes so that it stays inside the window.
import { PLACEMENT_MARGIN } from '../../shell/kit/placement';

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
  const left = Math.max(PLACEMENT_MARGIN, Math.min(centred, window.width - list.width - PLACEMENT_MARGIN));
  const below = row.bottom + LIST_GAP;
  const above = row.top - LIST_GAP - list.height;
  let top: number;
  if (below + list.height + PLACEMENT_MARGIN <= window.height) top = below;
  else if (above >= PLACEMENT_MARGIN) top = above;
  else top = Math.max(PLACEMENT_MARGIN, window.height - list.height - PLACEMENT_MARGIN);
  return { top: Math.round(top), left: Math.round(left) };
}
