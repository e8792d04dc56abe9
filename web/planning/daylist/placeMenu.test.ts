import { describe, expect, it } from 'vitest';
import { placeMenu } from './placeMenu';

const area = { top: 100, bottom: 700 };

describe('placeMenu', () => {
  it.each([
    [
      'room below opens downward at the limit',
      { top: 200, bottom: 220 },
      area,
      { direction: 'down', maxHeight: 240 },
    ],
    [
      'near the bottom with more room above opens upward',
      { top: 600, bottom: 620 },
      area,
      { direction: 'up', maxHeight: 240 },
    ],
    [
      'short of room both ways takes the larger side',
      { top: 300, bottom: 560 },
      area,
      { direction: 'up', maxHeight: 192 },
    ],
    [
      'more room below than above stays downward',
      { top: 130, bottom: 560 },
      area,
      { direction: 'down', maxHeight: 132 },
    ],
    ['never below 80 px', { top: 105, bottom: 690 }, area, { direction: 'down', maxHeight: 80 }],
    [
      'without the area the window bounds it',
      { top: 900, bottom: 920 },
      null,
      { direction: 'up', maxHeight: 240 },
    ],
  ])('%s', (_name, anchor, bounds, placement) => {
    expect(placeMenu(anchor, 240, bounds, 1_000)).toEqual(placement);
  });
});
