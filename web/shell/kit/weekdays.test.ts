import { describe, expect, it } from 'vitest';
import { classifyWeekdays, describeWeekdays, toggleWeekday } from './weekdays';

describe('weekday helpers', () => {
  it.each([
    [[], 'all', 'Todos os dias'],
    [[6, 5, 4, 3, 2, 1, 0], 'all', 'Todos os dias'],
    [[5, 4, 3, 2, 1], 'weekdays', 'Dias úteis'],
    [[6, 0], 'weekend', 'Fim de semana'],
    [[5, 1, 3], 'custom', 'sex, seg, qua'],
    [[0], 'custom', 'dom'],
    // Same length as the work week but not the same set.
    [[0, 1, 2, 3, 4], 'custom', 'dom, seg, ter, qua, qui'],
    [[0, 0], 'custom', 'dom, dom'],
  ])('%j is %s and reads %s', (days, kind, label) => {
    expect(classifyWeekdays(days)).toBe(kind);
    expect(describeWeekdays(days)).toBe(label);
  });

  it.each([
    [[], 1, [0, 2, 3, 4, 5, 6]],
    [[3], 3, []],
    [[5, 1], 3, [1, 3, 5]],
    [[0, 6], 6, [0]],
  ])('toggling %j at %i gives %j', (days, day, expected) => {
    expect(toggleWeekday(days, day)).toEqual(expected);
  });
});
