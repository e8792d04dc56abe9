// A scrolling area that tells the long lists inside it what is in view, and the hook with which
// each list draws only the rows near the view. A scroll redraws only the lists whose window
// moved; rows keep their identity, so a memoised row is not drawn again by a scroll.
import {
  createElement,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
  type RefObject,
} from 'react';
import { afterNextPaint } from './afterNextPaint';
import { visibleRows, WINDOW_MARGIN_PX, windowSlices, type ViewBand, type WindowSlice } from './windowRange';

export interface ScrollViewport {
  subscribe: (listener: () => void) => () => void;
  /** Tells the lists at once that the area moved: the engine reports a scroll made by script only at its next frame. */
  notify: () => void;
  /** The band of the scrolled content in view. */
  view: () => ViewBand;
  /** How far down the scrolled content an element inside it starts. */
  offsetOf: (element: HTMLElement) => number;
  /** The height measured for rows of a kind, or `estimate` until one is. */
  rowHeight: (kind: string, estimate: number) => number;
  /** Keeps a measured row height; lists of that kind follow it. */
  measured: (kind: string, height: number) => void;
}

/**
 * The viewport of the scrolling element `area` holds. An area that shows nothing (hidden, or a
 * page without layout) counts as the window's height from its top, so its lists draw only their
 * first rows.
 */
export function useScrollViewport(area: RefObject<HTMLElement | null>): ScrollViewport {
  const [viewport] = useState(() => {
    const listeners = new Set<() => void>();
    const heights = new Map<string, number>();
    const notify = () => listeners.forEach((listener) => listener());
    return {
      listeners,
      notify,
      rowHeight: (kind: string, estimate: number) => heights.get(kind) ?? estimate,
      measured(kind: string, height: number) {
        if (height <= 0 || Math.abs((heights.get(kind) ?? 0) - height) <= 0.5) return;
        heights.set(kind, height);
        notify();
      },
      subscribe(listener: () => void) {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
      view(): ViewBand {
        const element = area.current;
        const height = element?.clientHeight || window.innerHeight;
        return { top: element?.scrollTop ?? 0, height };
      },
      offsetOf(inner: HTMLElement) {
        const element = area.current;
        if (!element) return 0;
        return inner.getBoundingClientRect().top - element.getBoundingClientRect().top + element.scrollTop;
      },
    };
  });

  // Follows the element the ref holds, which a component may swap for another between drawings.
  const attached = useRef<{ element: HTMLElement; detach: () => void } | null>(null);
  useLayoutEffect(() => {
    const element = area.current;
    if (attached.current?.element === element) return;
    attached.current?.detach();
    attached.current = null;
    if (!element) return;
    const { notify } = viewport;
    element.addEventListener('scroll', notify, { passive: true });
    // A resized area, or content that grew above a list, moves what is in view.
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(notify);
    resized?.observe(element);
    if (element.firstElementChild) resized?.observe(element.firstElementChild);
    attached.current = {
      element,
      detach: () => {
        element.removeEventListener('scroll', notify);
        resized?.disconnect();
      },
    };
  });
  useLayoutEffect(
    () => () => {
      attached.current?.detach();
      attached.current = null;
    },
    [],
  );

  return viewport;
}

/** What a row of a windowed list carries, so the list can measure its rows. */
export const WINDOW_ROW_ATTRIBUTE = 'data-window-row';

export interface WindowedRows {
  slices: WindowSlice[];
  /** The height a gap gives each row it stands for. */
  rowHeight: number;
}

/**
 * The slices of a list of `count` rows to draw in `viewport`: the rows near the view and the
 * `pinned` ones. `list` is the element whose top is the top of the list's first row. Rows of a
 * `kind` share one height, measured on a drawn row (one marked "plain" with WINDOW_ROW_ATTRIBUTE:
 * a pinned row may be open and taller); `estimate` serves until then. Until the list has been
 * laid out, its top is taken to be `rowsAbove` rows down the content, so that a first drawing of
 * lists one under the other draws only the first ones' rows.
 */
export function useWindowedRows(
  viewport: ScrollViewport,
  list: RefObject<HTMLElement | null>,
  count: number,
  kind: string,
  estimate: number,
  pinned: readonly number[],
  rowsAbove = 0,
): WindowedRows {
  // The first drawing takes the rows in view alone: on a long list the margin's rows, which no
  // one sees before a scroll, would double what that frame lays out. The margin follows once the
  // drawing is on screen.
  const [margin, setMargin] = useState(0);
  const windowKey = () => {
    const element = list.current;
    const height = viewport.rowHeight(kind, estimate);
    const top = element ? viewport.offsetOf(element) : rowsAbove * height;
    const window = visibleRows(count, height, top, viewport.view(), margin);
    return `${window.first}:${window.last}:${height}`;
  };
  const key = useSyncExternalStore(viewport.subscribe, windowKey, windowKey);
  const [first = 0, last = -1, rowHeight = estimate] = key.split(':').map(Number);

  useLayoutEffect(() => {
    const row = list.current?.querySelector<HTMLElement>(`[${WINDOW_ROW_ATTRIBUTE}="plain"]`);
    if (row) viewport.measured(kind, row.offsetHeight);
  }, [viewport, list, kind, key]);

  const hasRows = count > 0;
  useEffect(() => {
    if (margin > 0 || !hasRows) return;
    return afterNextPaint(() => setMargin(WINDOW_MARGIN_PX));
  }, [margin, hasRows]);

  return { slices: windowSlices(count, { first, last }, pinned), rowHeight };
}

/**
 * The drawn rows and the gaps standing in for the others, as one flat keyed list: a row moving
 * between runs keeps its element, and so its focus.
 */
export function windowedList(windowed: WindowedRows, rowAt: (index: number) => ReactNode): ReactNode[] {
  return windowed.slices.flatMap((slice) =>
    slice.kind === 'gap'
      ? [
          createElement('div', {
            key: `gap-${slice.from}`,
            'aria-hidden': true,
            style: { height: slice.rows * windowed.rowHeight },
          }),
        ]
      : Array.from({ length: slice.to - slice.from + 1 }, (_, offset) => rowAt(slice.from + offset)),
  );
}
