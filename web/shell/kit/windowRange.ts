// Which rows of a long list to draw: those in view, a margin around them, and the rows that must
// stay drawn wherever they are (an open menu, a field with the focus, a drag's source). The rows
// left out are stood in for by gaps of their height, so the list keeps its length.

/** Rows first to last, both drawn; empty when last is below first. */
export interface RowWindow {
  first: number;
  last: number;
}

export interface ViewBand {
  top: number;
  height: number;
}

/** Rows are drawn a little past both edges of the view, so a scroll finds them ready. */
export const WINDOW_MARGIN_PX = 600;
// The window moves in steps of this many rows, so a scroll redraws a list only now and then.
const WINDOW_STEP = 8;

/**
 * The rows of a list of `count` rows of `rowHeight` px, whose first row starts `listTop` px down
 * the scrolled content, that meet the view band widened by `margin` px.
 */
export function visibleRows(
  count: number,
  rowHeight: number,
  listTop: number,
  view: ViewBand,
  margin = WINDOW_MARGIN_PX,
): RowWindow {
  if (count === 0 || rowHeight <= 0) return { first: 0, last: count - 1 };
  const top = view.top - margin - listTop;
  const bottom = view.top + view.height + margin - listTop;
  const first = Math.max(0, Math.floor(Math.floor(top / rowHeight) / WINDOW_STEP) * WINDOW_STEP);
  const last = Math.min(
    count - 1,
    (Math.floor(Math.ceil(bottom / rowHeight) / WINDOW_STEP) + 1) * WINDOW_STEP - 1,
  );
  return first > last ? { first: 0, last: -1 } : { first, last };
}

export type WindowSlice =
  { kind: 'rows'; from: number; to: number } | { kind: 'gap'; from: number; rows: number };

/** The list as runs of drawn rows (from..to, both drawn) and gaps, in order. */
export function windowSlices(count: number, window: RowWindow, pinned: readonly number[]): WindowSlice[] {
  const drawn = new Set<number>();
  for (let index = Math.max(0, window.first); index <= Math.min(count - 1, window.last); index += 1)
    drawn.add(index);
  for (const index of pinned) if (index >= 0 && index < count) drawn.add(index);
  const indexes = [...drawn].sort((a, b) => a - b);
  const slices: WindowSlice[] = [];
  let next = 0;
  for (const index of indexes) {
    const last = slices.at(-1);
    if (index > next) slices.push({ kind: 'gap', from: next, rows: index - next });
    if (last?.kind === 'rows' && last.to === index - 1 && index === next) last.to = index;
    else slices.push({ kind: 'rows', from: index, to: index });
    next = index + 1;
  }
  if (next < count) slices.push({ kind: 'gap', from: next, rows: count - next });
  return slices;
}
