import { describe, expect, it } from 'vitest';
import { shortDuration } from '../shell/kit/duration';
import { draftDayLabel } from './draftLabels';

// Local dates: 2026-12-16 is a Wednesday, 2026-12-20 a Sunday.
const at = (day: number, hours = 10) => new Date(2026, 11, day, hours, 0);

describe('draftDayLabel', () => {
  it.each([
    ['today, early', at(16, 0), 'hoje'],
    ['tomorrow', at(17, 23), 'amanhã'],
    ['Friday', at(18), 'sexta'],
    ['the coming Sunday', at(20), 'domingo'],
    ['the Monday after it', at(21), 'próx. segunda'],
    ['the Tuesday after it', at(22), 'próx. terça'],
    ['the Sunday after that', at(27), 'próx. domingo'],
    ['a day later', at(28), '28/12'],
    ['yesterday', at(15), '15/12'],
    ['next year', new Date(2027, 0, 5), '05/01'],
  ])('seen on a Wednesday: %s', (_name, start, label) => {
    expect(draftDayLabel(start, at(16, 15))).toBe(label);
  });

  it.each([
    ['tomorrow', at(21), 'amanhã'],
    ['two days later', at(22), 'próx. terça'],
    ['the next Sunday', at(27), 'próx. domingo'],
    ['the Monday after it', at(28), '28/12'],
  ])('seen on a Sunday: %s', (_name, start, label) => {
    expect(draftDayLabel(start, at(20, 22))).toBe(label);
  });

  it('counts days between midnights, across a daylight-saving change too', () => {
    expect(draftDayLabel(new Date(2026, 2, 30, 0, 30), new Date(2026, 2, 29, 23, 30))).toBe('amanhã');
  });
});

describe('shortDuration, as drafts read it', () => {
  it.each([
    [5, '5min'],
    [45, '45min'],
    [59, '59min'],
    [60, '1h'],
    [65, '1h05'],
    [90, '1h30'],
    [120, '2h'],
    [180, '3h'],
  ])('%i minutes read %s', (minutes, label) => {
    expect(shortDuration(minutes)).toBe(label);
  });
});
