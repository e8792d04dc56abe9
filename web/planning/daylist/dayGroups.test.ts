import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { createDayGrouper, groupVisibleDays } from './dayGroups';
import { visibleDays } from '../calendar/days';

const event = (id: string, start: Date): CalendarEvent => ({
  id,
  title: id,
  start,
  end: new Date(start.getTime() + 30 * 60_000),
  type: 'Geral',
  status: 'ToDo',
});

describe('groupVisibleDays', () => {
  it('puts each event on its start day and period and finds each day’s last row', () => {
    const events = [
      event('before', new Date(2026, 11, 14, 23, 59)),
      event('late', new Date(2026, 11, 15, 23)),
      event('first', new Date(2026, 11, 15, 0)),
      event('lunch', new Date(2026, 11, 16, 12, 30)),
      event('morning', new Date(2026, 11, 16, 9)),
      event('after', new Date(2026, 11, 18, 0)),
    ];
    const groups = groupVisibleDays(events, visibleDays(new Date(2026, 11, 16), 3));
    expect(groups.map((g) => [g.dayIso, g.lastEventId])).toEqual([
      ['2026-12-15', 'late'],
      ['2026-12-16', 'lunch'],
      ['2026-12-17', null],
    ]);
    expect(groups[0]?.periods.manha.map((e) => e.id)).toEqual(['first']);
    expect(groups[0]?.periods.noite.map((e) => e.id)).toEqual(['late']);
    expect(groups[1]?.periods.manha.map((e) => e.id)).toEqual(['morning']);
  });
});

describe('createDayGrouper', () => {
  const days = visibleDays(new Date(2026, 11, 16), 3);
  const morning15 = event('m15', new Date(2026, 11, 15, 9));
  const morning16 = event('m16', new Date(2026, 11, 16, 9));
  const evening16 = event('e16', new Date(2026, 11, 16, 20));
  const base = [morning15, morning16, evening16];

  it.each([
    ['a day whose row changed', [morning15, { ...morning16, title: 'x' }, evening16], [true, false, true]],
    [
      'a row that moves to another day',
      [morning15, evening16, { ...morning16, start: new Date(2026, 11, 17, 9) }],
      [true, false, false],
    ],
    ['nothing changed', [...base], [true, true, true]],
  ] as const)('keeps every day but %s', (_case, next, kept) => {
    const group = createDayGrouper();
    const before = group(base, days);
    const after = group(next, days);
    expect(after.map((day, index) => day === before[index])).toEqual(kept);
  });

  it('keeps the rows of the periods of a changed day that did not change', () => {
    const group = createDayGrouper();
    const before = group(base, days);
    const after = group([morning15, morning16, { ...evening16, title: 'x' }], days);
    expect(after[1]).not.toBe(before[1]);
    expect(after[1]?.periods.manha).toBe(before[1]?.periods.manha);
    expect(after[1]?.periods.noite).not.toBe(before[1]?.periods.noite);
    expect(after[1]?.periods.noite.map((e) => e.title)).toEqual(['x']);
  });

  const afternoon17 = event('a17', new Date(2026, 11, 17, 14));
  const withMore = [...base, afternoon17];
  it.each([
    ['a row renamed', [morning15, { ...morning16, title: 'x' }, evening16, afternoon17], days],
    [
      'a row moved to another period',
      [morning15, { ...morning16, start: new Date(2026, 11, 16, 13) }, evening16, afternoon17],
      days,
    ],
    [
      'a row moved off the shown days',
      [morning15, morning16, evening16, { ...afternoon17, start: new Date(2026, 11, 19, 9) }],
      days,
    ],
    [
      'a row moved earlier in its period',
      [morning15, morning16, { ...evening16, start: new Date(2026, 11, 16, 8) }, afternoon17],
      days,
    ],
    ['a row added at the start', [event('new', new Date(2026, 11, 17, 7)), ...withMore], days],
    ['a row deleted', [morning15, evening16, afternoon17], days],
    ['the days moved on', withMore, visibleDays(new Date(2026, 11, 17), 3)],
    ['one day shown', withMore, visibleDays(new Date(2026, 11, 16), 1)],
  ] as const)('after %s equals a grouping from scratch', (_case, next, nextDays) => {
    const group = createDayGrouper();
    group(withMore, days);
    expect(group(next, nextDays)).toEqual(groupVisibleDays(next, nextDays));
  });
});
