import { describe, expect, it } from 'vitest';
import { timesForNewEnd, timesForNewStart } from './timeEdit';

const at = (hours: number, minutes = 0) => new Date(2026, 11, 16, hours, minutes);
const block = { start: at(9), end: at(9, 45) };

describe('typed times', () => {
  it.each([
    ['10:30 moves the start and keeps the length', '10:30', { start: at(10, 30), end: at(11, 15) }],
    ['blanks around are ignored', ' 08:00 ', { start: at(8), end: at(8, 45) }],
    ['the same start is no change', '09:00', null],
    ['one-digit hours are refused', '9:30', null],
    ['24:00 is refused', '24:00', null],
    ['minutes past 59 are refused', '10:60', null],
  ])('start: %s', (_name, text, expected) => {
    expect(timesForNewStart(block, text)).toEqual(expected);
  });

  it.each([
    ['10:15 moves the end', '10:15', { start: at(9), end: at(10, 15) }],
    ['an end on the start is refused', '09:00', null],
    ['an end before the start is refused', '08:30', null],
    ['the same end is no change', '09:45', null],
    ['9:00 is refused', '9:00', null],
    ['24:00 is refused', '24:00', null],
  ])('end: %s', (_name, text, expected) => {
    expect(timesForNewEnd(block, text)).toEqual(expected);
  });
});
