import { describe, expect, it } from 'vitest';
import { groupByPeriod, periodOf, periodWindow } from './periods';

const at = (hours: number, minutes = 0) => new Date(2026, 11, 16, hours, minutes);

describe('periods', () => {
  it.each([
    [at(0), 'manha'],
    [at(11, 59), 'manha'],
    [at(12), 'tarde'],
    [at(17, 59), 'tarde'],
    [at(18), 'noite'],
    [at(23, 30), 'noite'],
  ])('%s is in %s', (time, period) => {
    expect(periodOf(time)).toBe(period);
  });

  it('groups by the start and sorts each period earliest first', () => {
    const events = [
      { id: 'late', start: at(23) },
      { id: 'lunch', start: at(12, 30) },
      { id: 'early', start: at(7) },
      { id: 'coffee', start: at(9) },
      { id: 'six', start: at(18) },
    ];
    const groups = groupByPeriod(events);
    expect(groups.manha.map((e) => e.id)).toEqual(['early', 'coffee']);
    expect(groups.tarde.map((e) => e.id)).toEqual(['lunch']);
    expect(groups.noite.map((e) => e.id)).toEqual(['six', 'late']);
  });
});

describe('periodWindow', () => {
  it.each([
    ['no day window', {}, ['08:00-12:00', '12:00-18:00', '18:00-22:00']],
    ['13:00-23:00', { startTime: '13:00', endTime: '23:00' }, [null, '13:00-18:00', '18:00-23:00']],
    ['ending at 11:00', { startTime: '07:00', endTime: '11:00' }, ['07:00-11:00', null, null]],
    [
      'the whole day',
      { startTime: '00:00', endTime: '24:00' },
      ['00:00-12:00', '12:00-18:00', '18:00-24:00'],
    ],
    ['unreadable times', { startTime: 'cedo', endTime: '' }, ['08:00-12:00', '12:00-18:00', '18:00-22:00']],
  ])('%s', (_name, dayWindow, expected) => {
    const windows = (['manha', 'tarde', 'noite'] as const).map((period) => {
      const window = periodWindow(period, dayWindow);
      return window ? `${window.startTime}-${window.endTime}` : null;
    });
    expect(windows).toEqual(expected);
  });
});
