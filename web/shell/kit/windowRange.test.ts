import { describe, expect, it } from 'vitest';
import { visibleRows, windowSlices, WINDOW_MARGIN_PX } from './windowRange';

describe('visibleRows', () => {
  // 50 px rows; the view is 500 px high. The window widens by the margin (600 px, 12 rows) and
  // moves in steps of 8 rows.
  it.each([
    ['a list at the top, view at the top', 1000, 0, 0, { first: 0, last: 23 }],
    ['the view 100 rows down', 1000, 0, 5000, { first: 88, last: 127 }],
    ['a list starting below the view and its margin', 1000, 2000, 0, { first: 0, last: -1 }],
    ['a list that ended above the view', 10, 0, 5000, { first: 0, last: -1 }],
    ['a short list in view', 5, 100, 0, { first: 0, last: 4 }],
    ['the view at the end', 1000, 0, 49_500, { first: 976, last: 999 }],
  ])('%s', (_, count, listTop, viewTop, expected) => {
    expect(visibleRows(count, 50, listTop, { top: viewTop, height: 500 })).toEqual(expected);
  });

  it('covers the view and the margin on both sides wherever the view is', () => {
    for (let top = 0; top < 20_000; top += 137) {
      const { first, last } = visibleRows(1000, 50, 300, { top, height: 500 });
      const inView = (row: number) =>
        300 + row * 50 + 50 > top - WINDOW_MARGIN_PX && 300 + row * 50 < top + 500 + WINDOW_MARGIN_PX;
      for (let row = 0; row < 1000; row += 1) if (inView(row)) expect(row >= first && row <= last).toBe(true);
    }
  });
});

describe('windowSlices', () => {
  it.each([
    ['all drawn', 3, { first: 0, last: 2 }, [], [{ kind: 'rows', from: 0, to: 2 }]],
    [
      'a window in the middle',
      10,
      { first: 3, last: 5 },
      [],
      [
        { kind: 'gap', from: 0, rows: 3 },
        { kind: 'rows', from: 3, to: 5 },
        { kind: 'gap', from: 6, rows: 4 },
      ],
    ],
    [
      'a pinned row above the window and one touching it',
      10,
      { first: 5, last: 6 },
      [1, 4],
      [
        { kind: 'gap', from: 0, rows: 1 },
        { kind: 'rows', from: 1, to: 1 },
        { kind: 'gap', from: 2, rows: 2 },
        { kind: 'rows', from: 4, to: 6 },
        { kind: 'gap', from: 7, rows: 3 },
      ],
    ],
    [
      'nothing in view, a pinned row out of range',
      4,
      { first: 0, last: -1 },
      [7],
      [{ kind: 'gap', from: 0, rows: 4 }],
    ],
    ['an empty list', 0, { first: 0, last: -1 }, [], []],
  ] as const)('%s', (_, count, window, pinned, expected) => {
    expect(windowSlices(count, window, pinned)).toEqual(expected);
  });
});
