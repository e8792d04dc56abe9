import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { groupVisibleDays } from './dayGroups';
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
