import { describe, expect, it } from 'vitest';
import { resolvePauseNames, sameWeekdays } from './pauseNames';

describe('resolvePauseNames', () => {
  it.each([
    ['three blank pauses', ['', '  ', ''], ['Pausa', 'Pausa 2', 'Pausa 3']],
    ['the same name in two cases', ['Almoço', 'almoço'], ['Almoço', 'almoço 2']],
    ['trimmed before comparing', [' Café ', 'Café'], ['Café', 'Café 2']],
    ['a suffix already taken', ['Pausa', 'Pausa 2', 'Pausa'], ['Pausa', 'Pausa 2', 'Pausa 3']],
    ['different names untouched', ['Almoço', 'Café'], ['Almoço', 'Café']],
  ])('%s', (_, names, expected) => {
    expect(resolvePauseNames(names)).toEqual(expected);
  });
});

describe('sameWeekdays', () => {
  it.each([
    [[1, 2, 3], [3, 2, 1], true],
    [[], [], true],
    [[], [0, 1, 2, 3, 4, 5, 6], false],
    [[1, 2], [1, 2, 3], false],
  ])('%j and %j: %s', (stored, next, same) => {
    expect(sameWeekdays(stored, next)).toBe(same);
  });
});
