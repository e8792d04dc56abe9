import { describe, expect, it } from 'vitest';
import { visibleDays } from './days';

describe('visibleDays', () => {
  it.each([
    [1, [new Date(2026, 11, 16)]],
    [3, [new Date(2026, 11, 15), new Date(2026, 11, 16), new Date(2026, 11, 17)]],
  ] as const)('%i day(s) around the focus day, from midnight', (count, days) => {
    expect(visibleDays(new Date(2026, 11, 16, 15, 40), count)).toEqual(days);
  });

  it('crosses a month and a year by calendar days', () => {
    expect(visibleDays(new Date(2027, 0, 1), 3)).toEqual([
      new Date(2026, 11, 31),
      new Date(2027, 0, 1),
      new Date(2027, 0, 2),
    ]);
  });
});
