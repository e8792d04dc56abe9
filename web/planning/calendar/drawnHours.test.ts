import { describe, expect, it } from 'vitest';
import { DRAWN_MARGIN_HOURS, drawnBand, inBand } from './drawnHours';

const HOUR = 72;

describe('drawnBand', () => {
  it.each([
    ['the top of the day', { top: 0, height: 600 }, 0, { from: 0, to: 10 * HOUR }],
    ['an hour in, below a 40 px header', { top: 40 + HOUR, height: 600 }, 40, { from: 0, to: 11 * HOUR }],
    ['mid-afternoon', { top: 15.5 * HOUR, height: 4 * HOUR }, 0, { from: 14 * HOUR, to: 21 * HOUR }],
    ['the end of the day', { top: 17 * HOUR, height: 8 * HOUR }, 0, { from: 16 * HOUR, to: 24 * HOUR }],
    ['a grid scrolled out of view', { top: 0, height: 300 }, 30 * HOUR, { from: 0, to: 0 }],
  ])('%s', (_, view, bodyTop, band) => {
    expect(drawnBand(view, bodyTop, DRAWN_MARGIN_HOURS)).toEqual(band);
  });

  it.each([
    ['mid-afternoon', { top: 15.5 * HOUR, height: 4 * HOUR }, 0, { from: 15.5 * HOUR, to: 19.5 * HOUR }],
    ['below a 40 px header', { top: 10, height: 600 }, 40, { from: 0, to: 570 }],
    ['past the end of the day', { top: 22 * HOUR, height: 4 * HOUR }, 0, { from: 22 * HOUR, to: 24 * HOUR }],
  ])('takes what is in view alone without a margin: %s', (_, view, bodyTop, band) => {
    expect(drawnBand(view, bodyTop, 0)).toEqual(band);
  });

  it('moves only when the view crosses an hour', () => {
    const view = (top: number) => ({ top, height: 3 * HOUR });
    expect(drawnBand(view(5 * HOUR + 1), 0, DRAWN_MARGIN_HOURS)).toEqual(
      drawnBand(view(5 * HOUR + 70), 0, DRAWN_MARGIN_HOURS),
    );
    expect(drawnBand(view(5 * HOUR + 1), 0, DRAWN_MARGIN_HOURS)).not.toEqual(
      drawnBand(view(6 * HOUR + 1), 0, DRAWN_MARGIN_HOURS),
    );
  });
});

describe('inBand', () => {
  const band = { from: 2 * HOUR, to: 4 * HOUR };
  it.each([
    ['inside', 3 * HOUR, 36, true],
    ['ending where the band starts', HOUR, HOUR, false],
    ['reaching into the band from above', HOUR, HOUR + 1, true],
    ['starting where the band ends', 4 * HOUR, 36, false],
    ['spanning the band', 0, 6 * HOUR, true],
  ])('a block %s', (_, top, height, drawn) => {
    expect(inBand(band, top, height)).toBe(drawn);
  });
});
