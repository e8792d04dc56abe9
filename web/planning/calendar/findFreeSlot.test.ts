import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CalendarEvent } from './calendarEvent';
import { findFreeSlot } from './findFreeSlot';

// Local times throughout: the slot finder works in the user's own day.
const at = (day: number, hours: number, minutes = 0, seconds = 0) =>
  new Date(2026, 11, day, hours, minutes, seconds);

function block(id: string, start: Date, end: Date): CalendarEvent {
  return { id, title: id, start, end, type: 'Geral', status: 'ToDo' };
}

afterEach(() => vi.useRealTimers());

describe('findFreeSlot', () => {
  it.each([
    ['10:07 rounds up to 10:15', at(16, 10, 7), 30, at(16, 10, 15), at(16, 10, 45)],
    ['10:53 rounds up to 11:00', at(16, 10, 53), 30, at(16, 11, 0), at(16, 11, 30)],
    ['only minutes count: 10:15:40 is 10:15', at(16, 10, 15, 40), 15, at(16, 10, 15), at(16, 10, 30)],
    ['no room left today: tomorrow at the window start', at(16, 21, 50), 30, at(17, 8), at(17, 8, 30)],
  ])('today, nothing booked, %s', (_name, now, minutes, start, end) => {
    vi.useFakeTimers({ now });
    expect(findFreeSlot(at(16, 0), minutes, [])).toEqual({ start, end });
  });

  it.each([
    [30, at(20, 8), at(20, 8, 30)],
    [90, at(20, 10), at(20, 11, 30)],
  ])('a future day with 09:00-10:00 booked, %i minutes', (minutes, start, end) => {
    vi.useFakeTimers({ now: at(16, 12) });
    const events = [block('busy', at(20, 9), at(20, 10))];
    expect(findFreeSlot(at(20, 15), minutes, events)).toEqual({ start, end });
  });

  it('ignores zero-length events, the excluded event and events of other days', () => {
    vi.useFakeTimers({ now: at(16, 12) });
    const events = [
      block('zero', at(20, 8), at(20, 8)),
      block('moving', at(20, 8), at(20, 9)),
      block('yesterday', at(19, 23), at(20, 9)),
    ];
    expect(findFreeSlot(at(20, 0), 30, events, {}, 'moving')).toEqual({
      start: at(20, 8),
      end: at(20, 8, 30),
    });
  });

  it.each([
    [
      'a profile window too short for the request',
      { startTime: '09:00', endTime: '17:00' },
      8 * 60 + 15,
      at(21, 9),
    ],
    ['unreadable times fall back to 08:00-22:00', { startTime: 'xx:00', endTime: null }, 30, at(20, 8)],
  ])('%s', (_name, dayWindow, minutes, start) => {
    vi.useFakeTimers({ now: at(16, 12) });
    const slot = findFreeSlot(at(20, 0), minutes, [], dayWindow);
    expect(slot.start).toEqual(start);
    expect(slot.end.getTime() - slot.start.getTime()).toBe(minutes * 60_000);
  });
});
