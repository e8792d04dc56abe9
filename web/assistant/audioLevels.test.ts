import { describe, expect, it } from 'vitest';
import { levelsFromBins } from './audioLevels';

describe('levelsFromBins', () => {
  it('averages 21 bins per level over bins 0 to 83 of 128', () => {
    const bins = new Uint8Array(128);
    for (let bin = 0; bin < 84; bin += 1) bins[bin] = Math.floor(bin / 21) * 50;
    bins.fill(255, 84);
    const levels = levelsFromBins(bins, 4);
    expect(levels).toEqual([0, (50 / 255) * 1.7, (100 / 255) * 1.7, 1].map((x) => expect.closeTo(x, 10)));
  });

  it.each([
    ['silence', new Uint8Array(128), 4, [0, 0, 0, 0]],
    ['loudness capped at 1', new Uint8Array(128).fill(255), 2, [1, 1]],
    ['more levels than bins: missing bins count as 0', Uint8Array.from([255, 255]), 4, [1, 1, 0, 0]],
  ])('%s', (_name, bins, count, expected) => {
    expect(levelsFromBins(bins, count)).toEqual(expected);
  });
});
