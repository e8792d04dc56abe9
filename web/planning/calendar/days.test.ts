import { describe, expect, it } from 'vitest';
import { addDays, atMinutes, endOfDay, firstVisibleDay, localIsoDate, parseLocalIsoDate } from './days';

describe('calendar days', () => {
  it('steps over a daylight-saving change by date, keeping midnight', () => {
    // 2026-03-08 is 23 hours long in New York.
    const day = new Date(2026, 2, 8);
    const next = addDays(day, 1);
    expect([next.getDate(), next.getHours()]).toEqual([9, 0]);
    expect(next.getTime() - day.getTime()).toBe(23 * 3_600_000);
  });

  it('places 1,440 minutes at the next midnight', () => {
    expect(atMinutes(new Date(2026, 11, 16, 15), 1_440)).toEqual(new Date(2026, 11, 17));
  });

  it.each([
    ['2026-12-16', new Date(2026, 11, 16)],
    ['2026-02-30', null],
    ['16/12/2026', null],
  ])('reads %s', (text, day) => {
    expect(parseLocalIsoDate(text)).toEqual(day);
    if (day) expect(localIsoDate(day)).toBe(text);
  });

  it.each([
    // Wednesday 2026-12-16 at 15:00.
    [1, new Date(2026, 11, 16)],
    [3, new Date(2026, 11, 15)],
    [5, new Date(2026, 11, 14)],
    [7, new Date(2026, 11, 13)],
  ])('shows %i days from %s', (count, first) => {
    expect(firstVisibleDay(new Date(2026, 11, 16, 15), count)).toEqual(first);
  });

  it('ends a day at its last millisecond, also on a daylight-saving day', () => {
    expect(endOfDay(new Date(2026, 2, 8, 1))).toEqual(new Date(2026, 2, 8, 23, 59, 59, 999));
  });
});
