import { describe, expect, it } from 'vitest';
import { durationLabel, startLabel } from './rowMeta';

const at = (d: number, h: number, m = 0) => new Date(2026, 11, d, h, m);

describe('row meta', () => {
  it.each([
    ['quick', at(16, 9), at(16, 10), '5 min'],
    ['standard', at(16, 9), at(16, 10, 30), '90min'],
    ['standard', at(16, 9), at(16, 9), '0min'],
  ] as const)('a %s row from %s to %s reads %s', (taskType, start, end, label) => {
    expect(durationLabel({ taskType, start, end })).toBe(label);
  });

  it('shows the time on the selected day and the date on another', () => {
    expect(startLabel(at(16, 9, 5), at(16, 18))).toBe('09:05');
    expect(startLabel(at(13, 9, 5), at(16, 18))).toBe('13/12/26');
  });
});
