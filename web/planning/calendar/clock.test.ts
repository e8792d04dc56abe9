import { describe, expect, it } from 'vitest';
import { formatClock, parseClock } from './clock';

describe('parseClock', () => {
  it.each([
    [undefined, null],
    [null, null],
    ['', null],
    ['8', null],
    ['8:xx', null],
    ['xx:30', null],
    ['8:', null],
    ['-1:00', null],
    ['08:30', 510],
    ['8:5', 485],
    ['00:00', 0],
    ['24:00', 1_440],
  ])('%j gives %j', (text, minutes) => {
    expect(parseClock(text)).toBe(minutes);
  });
});

describe('formatClock', () => {
  it.each([
    [0, '00:00'],
    [485, '08:05'],
    [1_439, '23:59'],
    [1_440, '24:00'],
    [1_500, '24:00'],
    [-5, '00:00'],
  ])('%i gives %s', (minutes, text) => {
    expect(formatClock(minutes)).toBe(text);
  });
});
