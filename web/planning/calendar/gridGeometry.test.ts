import { describe, expect, it } from 'vitest';
import { blockBox, blockSize, blockText, durationLabel, hasRoomForBody } from './blockContents';
import type { CalendarEvent } from './calendarEvent';
import {
  eventClipFlags,
  getEventPosition,
  getEventsForDay,
  slotAtY,
  slotMinuteAt,
  timeSlots,
  visualEnd,
  yForTime,
} from './gridGeometry';
import { getEventLayout, layoutDay, layoutOverlappingEvents } from './overlapLayout';
import { firstVisibleDay, visibleDays } from './days';
import { gridEvent } from './testing/plannerFixtures';

const at = (month: number, day: number, hours = 0, minutes = 0) =>
  new Date(2026, month - 1, day, hours, minutes);
const dec = (day: number, hours = 0, minutes = 0) => at(12, day, hours, minutes);

const block = gridEvent;

describe('timeSlots', () => {
  it('has 48 half-hour slots from 00:00', () => {
    expect(timeSlots).toHaveLength(48);
    expect(timeSlots[0]).toEqual({ hour: 0, minute: 0 });
    expect(timeSlots[19]).toEqual({ hour: 9, minute: 30 });
    expect(timeSlots[47]).toEqual({ hour: 23, minute: 30 });
  });
});

describe('getEventPosition and eventClipFlags', () => {
  it.each([
    ['09:00-10:00', block('a', dec(16, 9), dec(16, 10)), dec(16), { top: 648, height: 72 }, [false, false]],
    [
      '23:00-01:00, first day',
      block('b', dec(16, 23), dec(17, 1)),
      dec(16),
      { top: 1656, height: 72 },
      [false, true],
    ],
    [
      '23:00-01:00, next day',
      block('b', dec(16, 23), dec(17, 1)),
      dec(17),
      { top: 0, height: 72 },
      [true, false],
    ],
    ['5 minutes', block('c', dec(16, 9), dec(16, 9, 5)), dec(16), { top: 648, height: 12 }, [false, false]],
    [
      'ending at midnight',
      block('d', dec(16, 22), dec(17)),
      dec(16),
      { top: 1584, height: 144 },
      [false, false],
    ],
    [
      'ending before it starts',
      block('e', dec(16, 10), dec(16, 9)),
      dec(16),
      { top: 720, height: 12 },
      [false, false],
    ],
    [
      'seconds ignored',
      block('f', new Date(2026, 11, 16, 9, 0, 59), dec(16, 9, 30)),
      dec(16),
      { top: 648, height: 36 },
      [false, false],
    ],
  ])('%s', (_name, event, day, position, [clippedTop, clippedBottom]) => {
    expect(getEventPosition(event, day)).toEqual(position);
    expect(eventClipFlags(event, day)).toEqual({ clippedTop, clippedBottom });
  });

  it('keeps wall-clock positions on the daylight-saving change days', () => {
    // 2026-03-08 has 23 hours, 2026-11-01 has 25; the grid draws every day as 24.
    expect(getEventPosition(block('s', at(3, 8, 9), at(3, 8, 10)), at(3, 8))).toEqual({
      top: 648,
      height: 72,
    });
    expect(getEventPosition(block('f', at(11, 1, 9), at(11, 1, 10)), at(11, 1))).toEqual({
      top: 648,
      height: 72,
    });
    expect(getEventPosition(block('n', at(11, 1, 22), at(11, 2)), at(11, 1))).toEqual({
      top: 1584,
      height: 144,
    });
  });
});

describe('getEventsForDay', () => {
  const overnight = block('overnight', dec(16, 23), dec(17, 1));
  const toMidnight = block('to-midnight', dec(16, 22), dec(17));
  const zero = block('zero', dec(17), dec(17));
  const events = [overnight, toMidnight, zero, block('other', dec(18, 9), dec(18, 10))];

  it.each([
    [dec(16), ['overnight', 'to-midnight']],
    [dec(17), ['overnight', 'zero']],
    [dec(18), ['other']],
  ])('%s', (day, ids) => {
    expect(getEventsForDay(events, day).map((event) => event.id)).toEqual(ids);
  });

  it('never throws on dates that do not parse', () => {
    expect(getEventsForDay([block('bad', new Date('x'), new Date('y'))], dec(16))).toEqual([]);
  });
});

describe('layoutOverlappingEvents', () => {
  const layoutsOf = (events: CalendarEvent[]) =>
    Object.fromEntries(events.map((event) => [event.id, getEventLayout(event, events)]));

  it('gives each block its own overlap set: 09-11, 09-10, 10-11', () => {
    const events = [
      block('long', dec(16, 9), dec(16, 11)),
      block('first', dec(16, 9), dec(16, 10)),
      block('second', dec(16, 10), dec(16, 11)),
    ];
    expect(layoutsOf(events)).toEqual({
      long: { width: 100 / 3, left: 0, index: 0, total: 3 },
      first: { width: 50, left: 50, index: 1, total: 2 },
      second: { width: 50, left: 50, index: 1, total: 2 },
    });
  });

  it.each([
    [
      'equal starts: the longer goes left',
      [block('short', dec(16, 9), dec(16, 10)), block('long', dec(16, 9), dec(16, 11))],
      ['long', 'short'],
    ],
    [
      'equal start and end: the given order',
      [block('one', dec(16, 9), dec(16, 10)), block('two', dec(16, 9), dec(16, 10))],
      ['one', 'two'],
    ],
  ])('%s', (_name, events, leftToRight) => {
    const layouts = layoutsOf(events);
    expect(leftToRight.map((id) => layouts[id]?.index)).toEqual([0, 1]);
  });

  it('counts a 5-minute block as 10 minutes long', () => {
    const tiny = block('tiny', dec(16, 9), dec(16, 9, 5));
    expect(visualEnd(tiny)).toBe(dec(16, 9, 10).getTime());
    expect(layoutOverlappingEvents(tiny, [tiny, block('later', dec(16, 9, 8), dec(16, 9, 30))]).total).toBe(
      2,
    );
    expect(layoutOverlappingEvents(tiny, [tiny, block('after', dec(16, 9, 10), dec(16, 9, 30))]).total).toBe(
      1,
    );
  });
});

describe('layoutDay', () => {
  // A small deterministic generator, so a failing week can be reproduced.
  function random(seed: number) {
    let state = seed;
    return () => {
      state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
      return state / 2_147_483_648;
    };
  }

  it.each([1, 2, 3, 4, 5, 6, 7, 8])('matches the definition on random week %i', (seed) => {
    const next = random(seed);
    const week = Array.from({ length: 300 }, (_, i) => {
      // Quarter hours so that equal starts and ends happen often; some zero, some backwards.
      const start = dec(13 + Math.floor(next() * 7), 0, Math.floor(next() * 96) * 15);
      const length = [0, 5, 15, 30, 60, 90, 180, -30][Math.floor(next() * 8)] ?? 30;
      return block(`e${i}`, start, new Date(start.getTime() + length * 60_000));
    });
    for (const day of visibleDays(dec(16), 7)) {
      const dayEvents = getEventsForDay(week, day);
      expect(layoutDay(dayEvents)).toEqual(
        dayEvents.map((event) => layoutOverlappingEvents(event, dayEvents)),
      );
    }
  });
});

describe('visible days', () => {
  // 2026-12-16 is a Wednesday.
  it.each([
    [1, dec(16)],
    [3, dec(15)],
    [5, dec(14)],
    [7, dec(13)],
  ])('%i days start on %s', (count, first) => {
    expect(firstVisibleDay(dec(16, 15, 30), count)).toEqual(first);
  });

  it.each([
    ['spring forward', at(3, 5), [3, 1, 3, 2, 3, 3, 3, 4, 3, 5, 3, 6, 3, 7]],
    ['fall back', at(11, 4), [11, 1, 11, 2, 11, 3, 11, 4, 11, 5, 11, 6, 11, 7]],
  ])('stay at 00:00 across %s', (_name, focus, monthDays) => {
    const days = visibleDays(focus, 7);
    expect(days.map((day) => [day.getMonth() + 1, day.getDate()]).flat()).toEqual(monthDays);
    expect(days.every((day) => day.getHours() === 0 && day.getMinutes() === 0)).toBe(true);
  });
});

describe('slots under the pointer', () => {
  it.each([
    [648, { hour: 9, minute: 0 }, 0],
    [665, { hour: 9, minute: 0 }, 0],
    [666, { hour: 9, minute: 0 }, 15],
    [684, { hour: 9, minute: 30 }, 30],
    [5_000, { hour: 23, minute: 30 }, 45],
    [-4, { hour: 0, minute: 0 }, 0],
  ])('y %i is %o, minute %i', (y, slot, minute) => {
    const found = slotAtY(y);
    expect(found.slot).toEqual(slot);
    expect(slotMinuteAt(found.slot, found.offsetY)).toBe(minute);
  });

  it('draws times of day at the slot height', () => {
    expect(yForTime(dec(16, 9, 15))).toBe(666);
  });
});

describe('block contents', () => {
  const task = (minutes: number, title = 'Relatório', extra: Partial<CalendarEvent> = {}) =>
    block('t', dec(16, 9), new Date(dec(16, 9).getTime() + minutes * 60_000), {
      title,
      taskType: 'standard',
      ...extra,
    });
  const contents = (event: CalendarEvent, inFocus = false) => {
    const { height } = getEventPosition(event, dec(16));
    const size = blockSize(event, height);
    return { size, ...blockText(event, size, inFocus) };
  };

  it.each([
    ['5 min', task(5), { size: 'compact', inline: '5min', secondLine: null }],
    ['15 min', task(15), { size: 'compact', inline: '15min', secondLine: null }],
    [
      'compact, 15-character title',
      task(15, 'Quinze letras!!'),
      { size: 'compact', inline: null, secondLine: null },
    ],
    [
      'compact, 14-character title',
      task(15, 'Catorze letras'),
      { size: 'compact', inline: '15min', secondLine: null },
    ],
    [
      'quick task of an hour',
      task(60, 'Ligar', { taskType: 'quick' }),
      { size: 'compact', inline: '1h', secondLine: null },
    ],
    ['45 min', task(45), { size: 'medium', inline: '09:00 · 45min', secondLine: null }],
    ['tall', task(65), { size: 'tall', inline: null, secondLine: '09:00 – 10:05 · 1h05' }],
    [
      'compact Google',
      task(10, 'Café', { taskType: undefined, isGoogleEvent: true }),
      { size: 'compact', inline: 'Google Calendar', secondLine: null },
    ],
    [
      'medium Google',
      task(30, 'Reunião', { taskType: undefined, isGoogleEvent: true }),
      { size: 'medium', inline: 'Google Calendar', secondLine: null },
    ],
    [
      'tall Google',
      task(120, 'Reunião', { taskType: undefined, isGoogleEvent: true }),
      { size: 'tall', inline: null, secondLine: '09:00 · Google Calendar' },
    ],
  ])('%s', (_name, event, expected) => {
    expect(contents(event)).toEqual(expected);
  });

  it.each([
    ['medium', task(30), { size: 'medium', inline: 'em foco', secondLine: null }],
    ['tall', task(90), { size: 'tall', inline: null, secondLine: 'em foco' }],
  ])('a %s block in focus says so', (_name, event, expected) => {
    expect(contents(event, true)).toEqual(expected);
  });

  it.each([
    [0.2, '1min'],
    [59, '59min'],
    [60, '1h'],
    [65, '1h05'],
    [120, '2h'],
    [-30, '1min'],
  ])('%f minutes read %s', (minutes, label) => {
    expect(durationLabel(task(minutes))).toBe(label);
  });

  it.each([
    [
      '5-minute block drawn 14 px',
      { top: 648, height: 12 },
      { left: 0, width: 100, total: 1 },
      'compact',
      14,
      'calc(100% - 8px)',
    ],
    [
      'compact gap',
      { top: 648, height: 36 },
      { left: 50, width: 50, total: 2 },
      'compact',
      34,
      'calc(50% - 6px)',
    ],
    [
      'medium keeps its height',
      { top: 648, height: 54 },
      { left: 0, width: 100, total: 1 },
      'medium',
      54,
      'calc(100% - 8px)',
    ],
  ] as const)('%s', (_name, position, layout, size, height, width) => {
    expect(blockBox(position, layout, size)).toMatchObject({ height, width, left: `${layout.left}%` });
  });
});

// A 4 px border, then the body's 0.75 rem (11.25 px) of left padding before the first letter.
describe('hasRoomForBody', () => {
  const column = { width: 150, rem: 15 };
  it.each([
    ['a block alone in its column', { width: 100, total: 1 }, column, true],
    ['a tenth of the column (9 px)', { width: 10, total: 10 }, column, false],
    ['a share drawn 15.25 px wide', { width: 14.1666, total: 7 }, column, false],
    ['a share drawn 15.5 px wide', { width: 14.3333, total: 7 }, column, true],
    ['a column not yet measured', { width: 5, total: 20 }, null, true],
  ] as const)('%s', (_name, layout, measured, room) => {
    expect(hasRoomForBody(layout, measured)).toBe(room);
  });
});
