// How wide a day's column of the grid is drawn, so that a block can leave out what has no room.
import { useLayoutEffect, useState, type RefObject } from 'react';
import type { ColumnWidth } from './blockContents';

/**
 * Every day column of `body` has the same width. Measured before the first paint and again when
 * the grid's size changes; unknown (null) until the grid is laid out. The answer keeps its
 * identity while the width stays, so the memoised columns it is handed to are not redrawn.
 */
export function useColumnWidth(body: RefObject<HTMLElement | null>): ColumnWidth | null {
  const [held, setHeld] = useState<ColumnWidth | null>(null);
  useLayoutEffect(() => {
    const element = body.current;
    if (!element) return undefined;
    const measure = () => {
      const column = element.querySelector<HTMLElement>('[data-day]');
      if (!column || column.getClientRects().length === 0) return;
      const next = {
        width: column.clientWidth,
        rem: parseFloat(getComputedStyle(document.documentElement).fontSize) || 16,
      };
      setHeld((previous) =>
        previous && previous.width === next.width && previous.rem === next.rem ? previous : next,
      );
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [body]);
  return held;
}
