// Where a menu of the list opens: below its anchor unless it fits better above, never shorter
// than 80 px.
import { PLACEMENT_MARGIN, opensUpward } from '../../shell/kit/placement';

export interface VerticalBounds {
  top: number;
  bottom: number;
}

export interface MenuPlacement {
  direction: 'up' | 'down';
  maxHeight: number;
}

const MIN_HEIGHT = 80;

export function placeMenu(
  anchor: VerticalBounds,
  limit: number,
  area: VerticalBounds | null,
  windowHeight: number,
): MenuPlacement {
  const areaBottom = area?.bottom ?? windowHeight;
  const areaTop = area?.top ?? 0;
  const below = areaBottom - anchor.bottom - PLACEMENT_MARGIN;
  const above = anchor.top - areaTop - PLACEMENT_MARGIN;
  const direction = opensUpward(below, above, limit) ? 'up' : 'down';
  const space = direction === 'up' ? above : below;
  return { direction, maxHeight: Math.max(MIN_HEIGHT, Math.min(limit, space)) };
}

export const initialPlacement = (limit: number): MenuPlacement => ({ direction: 'down', maxHeight: limit });
