import { describe, expect, it } from 'vitest';
import { keepInside, opensUpward } from './placement';

describe('opensUpward', () => {
  it.each([
    ['room below', 300, 100, 200, 'below', false],
    ['short below, more room above', 100, 300, 200, 'below', true],
    ['short both ways, more room below', 150, 120, 200, 'below', false],
    ['preferring above, it fits there', 400, 200, 200, 'above', true],
    ['preferring above, short there but more room than below', 100, 150, 200, 'above', true],
    ['preferring above, short there and more room below', 300, 150, 200, 'above', false],
  ] as const)('%s', (_case, below, above, needed, prefer, upward) => {
    expect(opensUpward(below, above, needed, prefer)).toBe(upward);
  });
});

describe('keepInside', () => {
  it.each([
    ['inside stays', 100, 100],
    ['past the near edge comes to the margin', -20, 8],
    ['past the far edge ends at the margin', 950, 1_000 - 168 - 8],
  ])('%s', (_case, start, kept) => {
    expect(keepInside(start, 168, 1_000)).toBe(kept);
  });
});
