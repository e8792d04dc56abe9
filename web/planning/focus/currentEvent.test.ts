import { describe, expect, it } from 'vitest';
import { eventStartNotice, findCurrentEvent } from './currentEvent';
import { calendarEvent } from './testing/fixtures';

const at = (hours: number, minutes = 0, seconds = 0) => new Date(2026, 11, 16, hours, minutes, seconds);

const block = calendarEvent(at(10), at(11), { id: 'block' });
const overlapping = calendarEvent(at(10, 30), at(12), { id: 'later-in-list' });
const done = calendarEvent(at(9), at(12), { id: 'done', status: 'Completed' });
const google = calendarEvent(at(13), at(14), { id: 'google-1', isGoogleEvent: true, taskType: undefined });
const canceled = calendarEvent(at(15), at(16), { id: 's1', isCanceled: true, taskType: undefined });
const instant = calendarEvent(at(17), at(17), { id: 'zero' });

describe('findCurrentEvent', () => {
  it.each([
    ['the start itself counts', [block], at(10), 'block', 60, 0],
    ['the end itself counts', [block], at(11), 'block', 0, 100],
    ['a second after the end is over', [block], at(11, 0, 1), null, 0, 0],
    ['two running: the first in the list', [overlapping, block], at(10, 45), 'later-in-list', 75, 17],
    ['two running: list order, not start order', [block, overlapping], at(10, 45), 'block', 15, 75],
    ['a completed event is never current', [done, block], at(10, 15), 'block', 45, 25],
    ['only a completed event: nothing', [done], at(10, 15), null, 0, 0],
    ['a Google event counts', [google], at(13, 20), 'google-1', 40, 33],
    ['a canceled free-standing event counts', [canceled], at(15, 30), 's1', 30, 50],
    ['a block of no length is done, not NaN', [instant], at(17), 'zero', 0, 100],
    ['rounding to whole minutes', [block], at(10, 20, 31), 'block', 39, 34],
  ])('%s', (_name, events, now, id, timeRemaining, progress) => {
    const found = findCurrentEvent(events, now.getTime());
    if (id === null) {
      expect(found).toBeNull();
      return;
    }
    expect(found).toEqual({ event: expect.objectContaining({ id }), timeRemaining, progress });
  });
});

describe('eventStartNotice', () => {
  it('titles the notification with the event and gives its start as two-digit HH:MM', () => {
    expect(eventStartNotice(calendarEvent(at(9, 5), at(10), { title: 'Estudar' }))).toEqual({
      title: 'Estudar',
      body: 'Agora às 09:05',
    });
  });
});
