// The hours of the grid whose blocks are drawn, following the scrolling area the grid sits in.
import { useLayoutEffect, useState, type RefObject } from 'react';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import { bandAround, drawnBand, noHours, sameBand, wholeDay, type DrawnBand } from './drawnHours';

/**
 * The band of `body` (the grid's body) to draw in `viewport`; every hour without one. Until it has
 * been measured, a grid draws the hours around `opening` (px down its body: the now line, which
 * the screen scrolls to the middle of the view before the paint), or none without one: a grid
 * made out of sight, ahead of being shown, so has its blocks ready, and one just shown makes them
 * once, for where it stands. A hidden grid keeps the band it had; a page without layout draws
 * every hour.
 */
export function useDrawnBand(
  viewport: ScrollViewport | undefined,
  body: RefObject<HTMLElement | null>,
  opening: number | null,
): DrawnBand {
  const [band, setBand] = useState<DrawnBand | null>(() => (viewport ? null : wholeDay));
  useLayoutEffect(() => {
    if (!viewport) return undefined;
    const measure = () => {
      const element = body.current;
      const next =
        element && element.getClientRects().length > 0
          ? drawnBand(viewport.view(), viewport.offsetOf(element))
          : null;
      setBand((held) => {
        if (!next) return held ?? wholeDay;
        return held && sameBand(held, next) ? held : next;
      });
    };
    measure();
    return viewport.subscribe(measure);
  }, [viewport, body]);
  if (band) return band;
  return viewport && opening !== null ? bandAround(opening, viewport.view().height) : noHours;
}
