// The hours of the grid whose blocks are drawn, following the scrolling area the grid sits in.
import { useLayoutEffect, useState, type RefObject } from 'react';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import { bandAround, drawnBand, noHours, sameBand, wholeDay, type DrawnBand } from './drawnHours';

/**
 * The band of `body` (the grid's body) to draw in `viewport`; every hour without one. A grid just
 * shown draws none until it has been measured, before the paint: the screen scrolls it into place
 * first (and says so through the viewport), so the blocks are made once, for where it stands, and
 * that scroll lays out no block. A grid `hidden` while another view scrolls the area follows no
 * scroll: it keeps the band it had, or, drawn ahead, takes the band around `opening` (px down its
 * body), where it will open. A page without layout draws every hour.
 */
export function useDrawnBand(
  viewport: ScrollViewport | undefined,
  body: RefObject<HTMLElement | null>,
  { hidden, opening }: { hidden: boolean; opening: number | null },
): DrawnBand {
  const [band, setBand] = useState<DrawnBand | null>(() => (viewport ? null : wholeDay));
  useLayoutEffect(() => {
    if (!viewport) return undefined;
    const measure = () => {
      const element = body.current;
      if (!element || element.getClientRects().length === 0) {
        setBand((held) => held ?? wholeDay);
        return;
      }
      if (hidden) {
        setBand((held) => held ?? (opening === null ? noHours : bandAround(opening, viewport.view().height)));
        return;
      }
      const next = drawnBand(viewport.view(), viewport.offsetOf(element));
      setBand((held) => (held && sameBand(held, next) ? held : next));
    };
    measure();
    return hidden ? undefined : viewport.subscribe(measure);
  }, [viewport, body, hidden, opening]);
  return band ?? noHours;
}
