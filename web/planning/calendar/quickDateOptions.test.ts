import { describe, expect, it } from 'vitest';
import { quickDateOptions } from './quickDateOptions';

// 2026-12-13 is a Sunday.
const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);

describe('quickDateOptions', () => {
  it.each([
    ['Sunday', dec(13, 15, 40), dec(14)],
    ['Monday', dec(14, 9), dec(21)],
    ['Tuesday', dec(15, 23, 59), dec(21)],
    ['Wednesday', dec(16), dec(21)],
    ['Thursday', dec(17, 12), dec(21)],
    ['Friday', dec(18, 8), dec(21)],
    ['Saturday', dec(19, 22), dec(21)],
  ])('on a %s the next Monday is %s', (_weekday, now, nextMonday) => {
    const [today, tomorrow, monday] = quickDateOptions(now);
    expect(today?.date).toEqual(new Date(now.getFullYear(), now.getMonth(), now.getDate()));
    expect(tomorrow?.date).toEqual(new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1));
    expect(monday?.date).toEqual(nextMonday);
  });

  it('writes labels with the two-digit day and the short month', () => {
    expect(quickDateOptions(dec(31, 10)).map(({ key, label }) => [key, label])).toEqual([
      ['today', 'Hoje, 31 de dez.'],
      ['tomorrow', 'Amanhã, 01 de jan.'],
      ['nextMon', 'Próxima segunda, 04 de jan.'],
    ]);
  });

  it('on a Sunday tomorrow and the next Monday are the same date', () => {
    const [, tomorrow, monday] = quickDateOptions(dec(13, 18));
    expect(monday?.label.split(', ')[1]).toBe(tomorrow?.label.split(', ')[1]);
  });
});
