import { describe, expect, it } from 'vitest';
import {
  dayColumnWidth,
  daySteps,
  edgeAt,
  hasMovedPastThreshold,
  minutesForTravel,
  movedTimes,
  resizedTimes,
} from './dragMaths';
import { parseLocalIsoDate } from './days';
import { dropTimes } from './dropPlacement';
import { placeAtPointer as placeMenu } from '../../shell/kit/placement';
import { placeByRow } from './menuPlacement';
import { clipToDay, finishedRange } from './selectionRange';

const at = (month: number, day: number, hours = 0, minutes = 0) =>
  new Date(2026, month - 1, day, hours, minutes);
const dec = (day: number, hours = 0, minutes = 0) => at(12, day, hours, minutes);

describe('the resize strips of a 72 px block', () => {
  const both = { top: true, bottom: true };
  it.each([
    ['its top edge', 0, both, 'top'],
    ['3 px down', 3.5, both, 'top'],
    ['4 px down, past the strip', 4, both, undefined],
    ['its middle', 36, both, undefined],
    ['4 px above its bottom', 68, both, 'bottom'],
    ['its bottom edge', 72, both, 'bottom'],
    ['its top, clipped there', 1, { top: false, bottom: true }, undefined],
    ['its bottom, clipped there', 71, { top: true, bottom: false }, undefined],
    ['its top, a Google event', 1, { top: false, bottom: false }, undefined],
    ['above it', -1, both, undefined],
    ['below it', 73, both, undefined],
  ] as const)('a press at %s', (_name, y, edges, edge) => {
    expect(edgeAt(y, 72, edges)).toBe(edge);
  });
});

describe('pointer travel', () => {
  // The grid's own scale: 72 px an hour, so one 5-minute step is 6 px.
  it.each([
    [72, 60],
    [36, 30],
    [6, 5],
    [3, 5],
    [2, 0],
    [-2, 0],
    [-3, 0],
    [-4, -5],
    [-72, -60],
    [4 * 72, 240],
  ])('%i px is %i minutes', (dy, minutes) => {
    expect(minutesForTravel(dy)).toBe(minutes);
  });

  it.each([
    [3, 0, false],
    [0, -3, false],
    [2, 2, false],
    [4, 0, true],
    [0, -4, true],
  ])('dx %i, dy %i moved: %s', (dx, dy, moved) => {
    expect(hasMovedPastThreshold(dx, dy)).toBe(moved);
  });

  it.each([
    [1, 856, 800],
    [3, 956, 300],
    [5, 1056, 200],
    [7, 756, 100],
  ])('one column of the %i-day view is one day', (dayCount, width, column) => {
    expect(dayColumnWidth(width, dayCount)).toBe(column);
    expect(daySteps(column, column)).toBe(1);
    expect(daySteps(column * 0.49, column)).toBe(0);
    expect(daySteps(-column * 2, column)).toBe(-2);
  });

  const hour = { start: dec(16, 9), end: dec(16, 10) };

  it.each([
    ['72 px down and one column right: an hour later, the next day', 100, 72, dec(17, 10), dec(17, 11)],
    ['72 px up: an hour earlier', 0, -72, dec(16, 8), dec(16, 9)],
    ['2 px of jitter: where it was', 2, 2, dec(16, 9), dec(16, 10)],
    // Nothing holds a block inside its day: past midnight it runs on into the next one.
    ["past the day's end: into the next day", 0, 15 * 72 + 30, dec(17, 0, 25), dec(17, 1, 25)],
    ["past the day's start: into the day before", 0, -10 * 72, dec(15, 23), dec(16, 0)],
  ])('moves %s', (_name, dx, dy, start, end) => {
    expect(movedTimes(hour, dx, dy, 100)).toEqual({ start, end });
  });

  // The grid shows Sunday 13 to Saturday 19: a move holds the block on the days shown.
  const shown = { first: dec(13, 0), last: dec(19, 0) };
  it.each([
    ['five columns left, beyond the first day: on the first', -500, 0, dec(13, 9), dec(13, 10)],
    ['three columns left, onto the first day', -300, 0, dec(13, 9), dec(13, 10)],
    ['four columns right, beyond the last day: on the last', 400, 0, dec(19, 9), dec(19, 10)],
    [
      'from the first day up past midnight: at that time on the first',
      -300,
      -10 * 72,
      dec(13, 23),
      dec(14, 0),
    ],
    ['two columns right: as without a bound', 200, 72, dec(18, 10), dec(18, 11)],
  ])('on the days shown, moves %s', (_name, dx, dy, start, end) => {
    expect(movedTimes(hour, dx, dy, 100, shown)).toEqual({ start, end });
  });

  it.each([
    ['spring forward', at(3, 7, 9), at(3, 8, 9)],
    ['fall back', at(10, 31, 9), at(11, 1, 9)],
  ])('keeps the time of day across %s', (_name, start, movedStart) => {
    const moved = movedTimes({ start, end: new Date(start.getTime() + 3_600_000) }, 100, 0, 100);
    expect(moved.start).toEqual(movedStart);
    expect(moved.end.getHours()).toBe(10);
  });

  it.each([
    ['top up', 'top', -36, { start: dec(16, 8, 30) }],
    ['top to the shortest length', 'top', 66, { start: dec(16, 9, 55) }],
    ['top to the end', 'top', 72, null],
    ['top past the end', 'top', 144, null],
    ['bottom down', 'bottom', 36, { end: dec(16, 10, 30) }],
    ['bottom to the shortest length', 'bottom', -66, { end: dec(16, 9, 5) }],
    ['bottom to the start', 'bottom', -72, null],
    ['bottom past the start', 'bottom', -144, null],
  ] as const)('resize %s', (_name, handle, dy, expected) => {
    expect(resizedTimes(hour, handle, dy)).toEqual(expected);
  });
});

describe('selection', () => {
  it.each([
    ['a click', dec(16, 9), dec(16, 9), dec(16, 9), dec(16, 9, 30)],
    ['a click in a lower half', dec(16, 9, 15), dec(16, 9, 15), dec(16, 9, 15), dec(16, 9, 45)],
    ['backwards from 10:15 to 09:00', dec(16, 10, 15), dec(16, 9), dec(16, 9), dec(16, 10, 15)],
    ['across days', dec(16, 22), dec(17, 1), dec(16, 22), dec(17, 1)],
  ])('%s', (_name, from, to, startDate, endDate) => {
    expect(finishedRange(from, to)).toEqual({ startDate, endDate });
  });

  it('clips a range to each day it touches', () => {
    const range = { startDate: dec(16, 22), endDate: dec(17, 1) };
    expect(clipToDay(range, dec(16))).toEqual({
      startDate: dec(16, 22),
      endDate: new Date(dec(17).getTime() - 1),
    });
    expect(clipToDay(range, dec(17))).toEqual({ startDate: dec(17), endDate: dec(17, 1) });
    expect(clipToDay(range, dec(18))).toBeNull();
  });
});

describe('drop placement', () => {
  const task = { id: 't', title: 'T', categoryId: null, group: 'Geral', estimateMinutes: 25 };
  it.each([
    [
      'an unscheduled task uses its estimate',
      { ...task, scheduleId: null, scheduleDurationMs: null },
      dec(16, 9, 40),
    ],
    [
      'a scheduled task keeps its length',
      { ...task, scheduleId: 's', scheduleDurationMs: 90 * 60_000 },
      dec(16, 10, 45),
    ],
  ])('%s', (_name, dragged, end) => {
    expect(dropTimes(dragged, dec(16), 9, 15)).toEqual({ start: dec(16, 9, 15), end });
  });
});

describe('menu placement', () => {
  const size = { width: 240, height: 300 };
  const window = { width: 1000, height: 800 };
  it.each([
    ['room below and right', { x: 100, y: 100 }, size, { top: 100, left: 100 }],
    ['near the bottom-right corner: up and left', { x: 950, y: 780 }, size, { top: 480, left: 710 }],
    [
      'fits on neither side: 8 px above the bottom',
      { x: 100, y: 400 },
      { width: 240, height: 500 },
      { top: 292, left: 100 },
    ],
  ])('%s', (_name, pointer, menu, expected) => {
    expect(placeMenu(pointer, menu, window)).toEqual(expected);
  });

  it('a menu taller than the window less 16 px goes 8 px from the top', () => {
    expect(placeMenu({ x: 10, y: 300 }, { width: 240, height: 790 }, window).top).toBe(8);
  });

  const list = { width: 230, height: 190 };
  const rowAt = (left: number, top: number) => ({ left, right: left + 216, top, bottom: top + 42 });
  it.each([
    ['below the row, centred on it', rowAt(100, 300), { top: 346, left: 93 }],
    ['above the row when it would end within 8 px of the bottom', rowAt(100, 600), { top: 406, left: 93 }],
    ['moved in from the right edge', rowAt(850, 300), { top: 346, left: 762 }],
    ['moved in from the left edge', rowAt(0, 300), { top: 346, left: 8 }],
    ['8 px above the bottom when it fits on neither side', rowAt(100, 150), { top: 152, left: 93 }],
  ])('a list hangs from the action row: %s', (_name, row, expected) => {
    const window = { width: 1000, height: row.top === 150 ? 350 : 800 };
    expect(placeByRow(row, list, window)).toEqual(expected);
  });
});

describe("the menu's date field", () => {
  it.each([
    ['2026-12-25', dec(25)],
    ['0000-12-25', null],
    ['2026-00-25', null],
    ['2026-12-00', null],
    ['2026-12', null],
    ['', null],
  ])('%j', (value, expected) => {
    expect(parseLocalIsoDate(value)).toEqual(expected);
  });
});
