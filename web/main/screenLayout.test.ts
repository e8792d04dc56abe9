import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../planning/calendar/calendarEvent';
import { isComposerCompact } from './screenLayout';

const focus = new Date(2026, 11, 16);
const at = (day: number, hour: number): CalendarEvent => ({
  id: `e${day}${hour}`,
  title: 'Bloco',
  start: new Date(2026, 11, day, hour),
  end: new Date(2026, 11, day, hour + 1),
  type: 'Geral',
  status: 'ToDo',
});

describe('the composer', () => {
  it.each([
    ['the empty single day of the list', 'list', 1, [at(17, 9)], false],
    ['a single day of the list with an event', 'list', 1, [at(16, 23)], true],
    ['three empty days of the list', 'list', 3, [], true],
    ['an empty day of the grid', 'grid', 1, [], true],
  ] as const)('is compact on %s: %s', (_, mode, count, events, compact) => {
    expect(isComposerCompact(mode, count, focus, events)).toBe(compact);
  });
});
