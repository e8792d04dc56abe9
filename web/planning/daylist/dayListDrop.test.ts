import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import type { DraggingTask } from '../drag/TaskDragProvider';
import { computeDayListDrop, type DayListDropInput } from './dayListDrop';

const at = (day: number, hours: number, minutes = 0) => new Date(2026, 11, day, hours, minutes);
const task = (id: string, start: Date, end: Date): CalendarEvent => ({
  id,
  title: id,
  start,
  end,
  type: 'Geral',
  status: 'ToDo',
  taskType: 'standard',
});
const morning = [
  task('first', at(16, 9), at(16, 9, 30)),
  task('second', at(16, 10), at(16, 10, 45)),
  task('third', at(16, 11), at(16, 11, 30)),
];
const shared = (fields: Partial<DraggingTask> & Pick<DraggingTask, 'id'>): DraggingTask => ({
  title: fields.id,
  categoryId: null,
  group: 'Geral',
  estimateMinutes: 30,
  scheduleId: null,
  scheduleDurationMs: null,
  ...fields,
});
const scheduleOf = (event: CalendarEvent) => ({
  id: `s-${event.id}`,
  startDate: event.start.toISOString(),
  endDate: event.end.toISOString(),
});
const rowDrag = (event: CalendarEvent) => ({
  internalDragId: event.id,
  sharedTask: shared({ id: event.id, scheduleId: `s-${event.id}` }),
  storedSchedule: scheduleOf(event),
});

function drop(fields: Partial<DayListDropInput>) {
  return computeDayListDrop({
    target: { dayIso: '2026-12-16', period: 'manha', index: 0 },
    day: at(16, 0),
    events: morning,
    internalDragId: null,
    sharedTask: null,
    storedSchedule: null,
    dayWindow: {},
    ...fields,
  });
}

describe('computeDayListDrop', () => {
  const [first, second, third] = morning as [CalendarEvent, CalendarEvent, CalendarEvent];

  it.each<[string, Partial<DayListDropInput>, ReturnType<typeof computeDayListDrop>]>([
    [
      'the second after the third moves later, keeping its length',
      { ...rowDrag(second), target: { dayIso: '2026-12-16', period: 'manha', index: 3 } },
      { kind: 'move', taskId: 'second', scheduleId: 's-second', start: at(16, 11, 30), end: at(16, 12, 15) },
    ],
    [
      'the third between the first and second moves earlier, ending where the second starts',
      { ...rowDrag(third), target: { dayIso: '2026-12-16', period: 'manha', index: 1 } },
      { kind: 'move', taskId: 'third', scheduleId: 's-third', start: at(16, 9, 30), end: at(16, 10) },
    ],
    [
      'a backlog task of 20 minutes onto an empty afternoon is scheduled at its start',
      {
        sharedTask: shared({ id: 'backlog', estimateMinutes: 20 }),
        target: { dayIso: '2026-12-16', period: 'tarde', index: 0 },
      },
      { kind: 'schedule', taskId: 'backlog', start: at(16, 12), end: at(16, 12, 20) },
    ],
    [
      'a backlog task before the first row starts where nothing comes before: the window start',
      { sharedTask: shared({ id: 'backlog' }), target: { dayIso: '2026-12-16', period: 'manha', index: 0 } },
      { kind: 'schedule', taskId: 'backlog', start: at(16, 8), end: at(16, 8, 30) },
    ],
    [
      'the same start sends nothing',
      {
        ...rowDrag(task('next', at(16, 9, 30), at(16, 9, 50))),
        events: [...morning, task('next', at(16, 9, 30), at(16, 9, 50))],
        target: { dayIso: '2026-12-16', period: 'manha', index: 2 },
      },
      { kind: 'none' },
    ],
    [
      'a morning outside the day window does nothing',
      {
        sharedTask: shared({ id: 'backlog' }),
        dayWindow: { startTime: '13:00', endTime: '23:00' },
      },
      { kind: 'none' },
    ],
    [
      'a scheduled task from the task list moves by its schedule length',
      {
        sharedTask: shared({ id: 'other', scheduleId: 's-other', scheduleDurationMs: 3_600_000 }),
        storedSchedule: {
          id: 's-other',
          startDate: at(17, 9).toISOString(),
          endDate: at(17, 10).toISOString(),
        },
        target: { dayIso: '2026-12-16', period: 'noite', index: 0 },
      },
      { kind: 'move', taskId: 'other', scheduleId: 's-other', start: at(16, 18), end: at(16, 19) },
    ],
    [
      'a scheduled task whose id only the store knows still moves',
      {
        sharedTask: shared({ id: 'other', scheduleDurationMs: 1_800_000, scheduleId: 's-other' }),
        storedSchedule: null,
        target: { dayIso: '2026-12-16', period: 'tarde', index: 0 },
      },
      { kind: 'move', taskId: 'other', scheduleId: 's-other', start: at(16, 12), end: at(16, 12, 30) },
    ],
    [
      'a long task moved before an early row stays on the target day',
      {
        ...rowDrag(task('long', at(16, 13), at(16, 20))),
        events: [...morning, task('long', at(16, 13), at(16, 20))],
        target: { dayIso: '2026-12-16', period: 'manha', index: 0 },
      },
      // It ends where the first row starts, which would start it the day before at 02:00.
      { kind: 'move', taskId: 'long', scheduleId: 's-long', start: at(16, 2), end: at(16, 9) },
    ],
    [
      'a row dropped on another day is placed among that day’s rows',
      {
        ...rowDrag(first),
        events: [...morning, task('tomorrow', at(17, 9), at(17, 10))],
        day: at(17, 0),
        target: { dayIso: '2026-12-17', period: 'manha', index: 1 },
      },
      { kind: 'move', taskId: 'first', scheduleId: 's-first', start: at(17, 10), end: at(17, 10, 30) },
    ],
    [
      'a backlog task without an estimate counts 30 minutes',
      {
        sharedTask: { ...shared({ id: 'backlog' }), estimateMinutes: undefined as unknown as number },
        target: { dayIso: '2026-12-16', period: 'manha', index: 3 },
      },
      { kind: 'schedule', taskId: 'backlog', start: at(16, 11, 30), end: at(16, 12) },
    ],
    ['nothing dragged', {}, { kind: 'none' }],
    [
      'a task still waiting for its id is refused',
      { sharedTask: shared({ id: 'temp-123' }) },
      { kind: 'none' },
    ],
    [
      'a schedule still waiting for its id is refused',
      { sharedTask: shared({ id: 'other', scheduleId: 'temp-9', scheduleDurationMs: 60_000 }) },
      { kind: 'none' },
    ],
    [
      'a row that vanished from the events does nothing',
      { internalDragId: 'gone', sharedTask: shared({ id: 'gone', scheduleId: 's-gone' }) },
      { kind: 'none' },
    ],
  ])('%s', (_name, fields, expected) => {
    expect(drop(fields)).toEqual(expected);
  });

  it('places between two rows by the midpoint: a later move starts after the previous row', () => {
    const events = [...morning, task('evening', at(16, 19), at(16, 19, 30))];
    // From the evening into the morning, between the first and second: earlier, so it ends at 10:00.
    expect(
      drop({
        ...rowDrag(events[3] as CalendarEvent),
        events,
        target: { dayIso: '2026-12-16', period: 'manha', index: 1 },
      }),
    ).toEqual({
      kind: 'move',
      taskId: 'evening',
      scheduleId: 's-evening',
      start: at(16, 9, 30),
      end: at(16, 10),
    });
    // From 08:00 (before the first) to the same gap: later, so it starts at 09:30.
    const early = task('early', at(16, 8), at(16, 8, 15));
    expect(
      drop({
        ...rowDrag(early),
        events: [early, ...morning],
        target: { dayIso: '2026-12-16', period: 'manha', index: 2 },
      }),
    ).toEqual({
      kind: 'move',
      taskId: 'early',
      scheduleId: 's-early',
      start: at(16, 9, 30),
      end: at(16, 9, 45),
    });
  });
});
