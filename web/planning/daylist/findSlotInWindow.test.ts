import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { findSlotInWindow } from './findSlotInWindow';

const at = (day: number, hours: number, minutes = 0, seconds = 0) =>
  new Date(2026, 11, day, hours, minutes, seconds);
const block = (id: string, start: Date, end: Date): CalendarEvent => ({
  id,
  title: id,
  start,
  end,
  type: 'Geral',
  status: 'ToDo',
});
const morning = { startTime: '08:00', endTime: '12:00' };
const day = at(16, 0);

describe('findSlotInWindow', () => {
  it.each<[string, CalendarEvent[], object, Date | undefined, Date, Date]>([
    [
      'the gap between two events',
      [block('a', at(16, 8), at(16, 9)), block('b', at(16, 9, 30), at(16, 10))],
      morning,
      undefined,
      at(16, 9),
      at(16, 9, 30),
    ],
    [
      'a full window answers its start, overlapping',
      [block('all', at(16, 8), at(16, 12))],
      morning,
      undefined,
      at(16, 8),
      at(16, 8, 30),
    ],
    [
      'the earliest start 10:07:30 looks from 10:15',
      [],
      morning,
      at(16, 10, 7, 30),
      at(16, 10, 15),
      at(16, 10, 45),
    ],
    [
      'the earliest start 10:00:30 looks from 10:00',
      [],
      morning,
      at(16, 10, 0, 30),
      at(16, 10),
      at(16, 10, 30),
    ],
    ['an earliest start after the window is ignored', [], morning, at(16, 13), at(16, 8), at(16, 8, 30)],
    ['an earliest start on the window start is ignored', [], morning, at(16, 8), at(16, 8), at(16, 8, 30)],
    [
      'a zero-length event does not block',
      [block('z', at(16, 8), at(16, 8))],
      morning,
      undefined,
      at(16, 8),
      at(16, 8, 30),
    ],
    [
      'an event begun the day before does not block',
      [block('night', at(15, 23), at(16, 9))],
      morning,
      undefined,
      at(16, 8),
      at(16, 8, 30),
    ],
    [
      'no window bounds means the whole day',
      [block('m', at(16, 0), at(16, 1))],
      {},
      undefined,
      at(16, 1),
      at(16, 1, 30),
    ],
    [
      'a slot must end by the window end',
      [block('a', at(16, 8), at(16, 11, 45))],
      morning,
      undefined,
      at(16, 8),
      at(16, 8, 30),
    ],
  ])('%s', (_name, events, window, earliest, start, end) => {
    expect(findSlotInWindow(day, 30, events, window, earliest)).toEqual({ start, end });
  });
});
