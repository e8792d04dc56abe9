import { describe, expect, it } from 'vitest';
import { normalizeTime, stepTime } from './timeText';

describe('typed times', () => {
  it.each([
    ['9', '09:00'],
    ['930', '09:30'],
    ['9:30', '09:30'],
    ['14:05', '14:05'],
    [' 7 ', '07:00'],
    ['24:00', null],
    ['12:60', null],
    ['abc', null],
    ['', null],
    ['12345', null],
  ])('%j reads %j', (typed, time) => expect(normalizeTime(typed)).toBe(time));

  it.each([
    ['09:00', 30, '09:30'],
    ['09:45', -30, '09:15'],
    ['23:45', 30, '00:15'],
    ['00:10', -30, '23:40'],
    ['x', 30, null],
  ])('%s stepped by %i is %j', (value, step, moved) => expect(stepTime(value, step)).toBe(moved));
});
