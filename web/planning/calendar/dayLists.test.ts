import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from './calendarEvent';
import { nextDayLists, type DayLists } from './dayLists';
import { getEventsForDay } from './gridGeometry';

const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);
// Sunday 13 to Saturday 19 December 2026.
const week = Array.from({ length: 7 }, (_, index) => dec(13 + index));

function block(id: string, start: Date, end: Date): CalendarEvent {
  return { id, title: id, start, end, type: 'Geral', status: 'ToDo' };
}

/** A busy week: three blocks a day, one of them over midnight, and one the week does not show. */
const busyWeek: CalendarEvent[] = [
  ...week.flatMap((day, index) => [
    block(`${index}-a`, new Date(day.getTime() + 9 * 3600_000), new Date(day.getTime() + 10 * 3600_000)),
    block(`${index}-b`, new Date(day.getTime() + 9 * 3600_000), new Date(day.getTime() + 11 * 3600_000)),
    block(`${index}-c`, new Date(day.getTime() + 23 * 3600_000), new Date(day.getTime() + 25 * 3600_000)),
  ]),
  block('later', dec(28, 9), dec(28, 10)),
];

/** The list with the record of that id moved to new times, as the host patches it during a move. */
function moved(events: readonly CalendarEvent[], id: string, start: Date, end: Date): CalendarEvent[] {
  return events.map((event) => (event.id === id ? { ...event, start, end } : event));
}

function expectSameAsMadeAnew(lists: DayLists) {
  lists.days.forEach((day, index) => {
    expect(day.events).toEqual(getEventsForDay(lists.events, week[index] as Date));
    expect(day.positions).toEqual(day.events.map((event) => lists.events.indexOf(event)));
  });
}

const indexOfDay = (day: number) => day - 13;

describe('nextDayLists', () => {
  // Each step moves one record of the list, as a pointer step of a move does; the days it leaves
  // and enters are listed, every other day keeps its list.
  it.each([
    ['within its day', '2-a', dec(15, 14), dec(15, 15), [15]],
    ['to the next day', '2-a', dec(16, 9), dec(16, 10), [15, 16]],
    ['over midnight into the next day', '2-a', dec(15, 23, 30), dec(16, 0, 30), [15, 16]],
    ['out of the week', '2-a', dec(27, 9), dec(27, 10), [15]],
    ['into the week from outside it', 'later', dec(19, 8), dec(19, 9), [19]],
    ['a block over midnight, to the morning', '2-c', dec(15, 6), dec(15, 7), [15, 16]],
  ])('moving a block %s lists it there, the other days kept', (_, id, start, end, touched) => {
    const before = nextDayLists(week, busyWeek, null);
    const after = nextDayLists(week, moved(busyWeek, id, start, end), before);
    expectSameAsMadeAnew(after);
    week.forEach((day, index) => {
      const changed = touched.map(indexOfDay).includes(index);
      expect(after.days[index]?.events === before.days[index]?.events, day.toDateString()).toBe(!changed);
    });
  });

  it('follows a whole move step by step, across days and back, as a list made anew would', () => {
    let events: readonly CalendarEvent[] = busyWeek;
    let lists = nextDayLists(week, events, null);
    const steps = [
      [dec(15, 10), dec(15, 11)],
      [dec(16, 10), dec(16, 11)],
      [dec(16, 23, 30), dec(17, 0, 30)],
      [dec(17, 5), dec(17, 6)],
      [dec(13, 0), dec(13, 1)],
      [dec(15, 9), dec(15, 10)],
    ] as const;
    for (const [start, end] of steps) {
      events = moved(events, '2-a', start, end);
      lists = nextDayLists(week, events, lists);
      expectSameAsMadeAnew(lists);
    }
  });

  it('keeps the order of the whole list, which the overlap layout breaks ties by', () => {
    // Moved into a day, the block goes back to where the whole list has it: between its neighbours.
    let lists = nextDayLists(week, busyWeek, null);
    const events = moved(busyWeek, '1-a', dec(16, 9), dec(16, 10));
    lists = nextDayLists(week, events, lists);
    expect(lists.days[indexOfDay(16)]?.events.map((event) => event.id)).toEqual([
      '1-a',
      '2-c',
      '3-a',
      '3-b',
      '3-c',
    ]);
  });

  it('makes each day again when the list is a new one, keeping the days whose items are the same', () => {
    const before = nextDayLists(week, busyWeek, null);
    // A reload: new records for one day, one record more elsewhere, every position after it shifted.
    const reloaded = [
      block('new', dec(13, 12), dec(13, 13)),
      ...busyWeek.map((event) => (event.id.startsWith('4-') ? { ...event } : event)),
    ];
    const after = nextDayLists(week, reloaded, before);
    expectSameAsMadeAnew(after);
    expect(after.days[indexOfDay(15)]?.events).toBe(before.days[indexOfDay(15)]?.events);
    expect(after.days[indexOfDay(13)]?.events).not.toBe(before.days[indexOfDay(13)]?.events);
    expect(after.days[indexOfDay(17)]?.events).not.toBe(before.days[indexOfDay(17)]?.events);
  });

  it('lists the days shown now when the week changes', () => {
    const before = nextDayLists(week, busyWeek, null);
    const nextWeek = week.map((day) => new Date(day.getFullYear(), day.getMonth(), day.getDate() + 7));
    const after = nextDayLists(nextWeek, busyWeek, before);
    after.days.forEach((day, index) =>
      expect(day.events).toEqual(getEventsForDay(busyWeek, nextWeek[index] as Date)),
    );
  });
});
