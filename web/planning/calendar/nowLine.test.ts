import { describe, expect, it } from 'vitest';
import { nowLineChanged, readNowLine } from './nowLine';

const at = (hours: number, minutes: number, seconds = 0, day = 16) =>
  readNowLine(new Date(2026, 11, day, hours, minutes, seconds), 48);

describe('the now line', () => {
  it('sits 72 px an hour down the day, seconds included', () => {
    expect(at(9, 0).top).toBe(648);
    expect(at(9, 30, 30).top).toBeCloseTo(684.6);
  });

  // The timer reads the clock every 15 s: only a reading the user can see replaces the held one.
  it.each([
    ['15 s later in the same minute and pixel', at(9, 0, 10), at(9, 0, 20), false],
    ['the next minute', at(9, 0, 50), at(9, 1, 5), true],
    ['the next pixel in the same minute', at(9, 0, 20), at(9, 0, 40), true],
    ['the next day at the same time', at(9, 0, 10), at(9, 0, 10, 17), true],
    ['no slots to draw on', at(9, 0, 10), readNowLine(new Date(2026, 11, 16, 9, 0, 10), 0), true],
  ])('%s', (_case, held, next, changed) => {
    expect(nowLineChanged(held, next)).toBe(changed);
  });
});
