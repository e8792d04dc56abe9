// The hours of the grid whose blocks are drawn, following the scrolling area the grid sits in.
import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { afterNextPaint } from '../../shell/kit/afterNextPaint';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import { DRAWN_MARGIN_HOURS, drawnBand, noHours, sameBand, wholeDay, type DrawnBand } from './drawnHours';

/**
 * The band of `body` (the grid's body) to draw in `viewport`; every hour without one. A grid just
 * shown draws none until it has been measured, before the paint: the screen scrolls it into place
 * first (and says so through the viewport), so the blocks are made once, for where it stands, and
 * that scroll lays out no block. Its first drawing takes the hours in view alone, and the margin
 * around them follows once that frame is on screen. A grid not laid out keeps the band it had,
 * and a page without layout draws every hour.
 */
export function useDrawnBand(
  viewport: ScrollViewport | undefined,
  body: RefObject<HTMLElement | null>,
): DrawnBand {
  const [band, setBand] = useState<DrawnBand | null>(() => (viewport ? null : wholeDay));
  const [marginHours, setMarginHours] = useState(0);
  useLayoutEffect(() => {
    if (!viewport) return undefined;
    const measure = () => {
      const element = body.current;
      const next =
        element && element.getClientRects().length > 0
          ? drawnBand(viewport.view(), viewport.offsetOf(element), marginHours)
          : null;
      setBand((held) => {
        if (!next) return held ?? wholeDay;
        return held && sameBand(held, next) ? held : next;
      });
    };
    measure();
    return viewport.subscribe(measure);
  }, [viewport, body, marginHours]);
  const measured = band !== null;
  useEffect(() => {
    if (marginHours > 0 || !measured) return undefined;
    return afterNextPaint(() => setMarginHours(DRAWN_MARGIN_HOURS));
  }, [marginHours, measured]);
  return band ?? noHours;
}
