import { describe, expect, it } from 'vitest';
import { parseScheduleDate } from './scheduleDate';

describe('parseScheduleDate', () => {
  it.each([
    ['2026-12-20', new Date(2026, 11, 20)],
    ['2027-01-05', new Date(2027, 0, 5)],
    ['', null],
    ['2026-12', null],
    ['2026-00-10', null],
    ['0000-12-10', null],
    ['2026-12-xx', null],
  ])('%s reads %s', (value, expected) => {
    expect(parseScheduleDate(value)).toEqual(expected);
  });
});
