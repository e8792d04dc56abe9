import { describe, expect, it } from 'vitest';
import type { Category, Schedule, Task } from '../data/records';
import { buildCalendarEvents, googleEventToCalendarEvent } from './calendarEvent';

const stamp = '2026-12-16T10:00:00.000Z';

function task(overrides: Partial<Task> = {}): Task {
  return {
    id: 't1',
    userId: 'u1',
    title: 'Proposta',
    group: 'Trabalho',
    categoryId: 'c1',
    type: 'standard',
    estimate: 30,
    status: 'ToDo',
    comment: null,
    conclusionDate: null,
    createdAt: stamp,
    updatedAt: stamp,
    schedule: {
      id: 's1',
      startDate: '2026-12-16T10:00:00.000Z',
      endDate: '2026-12-16T10:30:00.000Z',
      categoryId: 'c1',
      createdAt: stamp,
      updatedAt: stamp,
    },
    ...overrides,
  };
}

function schedule(overrides: Partial<Schedule> = {}): Schedule {
  return {
    id: 's9',
    userId: 'u1',
    taskId: null,
    title: 'Reunião',
    type: 'Trabalho',
    categoryId: null,
    category: null,
    isCanceled: false,
    startDate: '2026-12-16T12:00:00.000Z',
    endDate: '2026-12-16T13:00:00.000Z',
    createdAt: stamp,
    updatedAt: stamp,
    ...overrides,
  };
}

function category(overrides: Partial<Category> = {}): Category {
  return {
    id: 'c1',
    userId: 'u1',
    name: 'Trabalho',
    color: null,
    isDefault: false,
    createdAt: stamp,
    updatedAt: stamp,
    ...overrides,
  };
}

const none = { tasks: [], schedulesWithoutTasks: [], googleEvents: [], categories: [] };

describe('buildCalendarEvents', () => {
  it('maps a scheduled task, listing InProgress as ToDo', () => {
    const [event] = buildCalendarEvents({ ...none, tasks: [task({ status: 'InProgress', comment: '' })] });
    expect(event).toEqual({
      id: 't1',
      title: 'Proposta',
      start: new Date('2026-12-16T10:00:00.000Z'),
      end: new Date('2026-12-16T10:30:00.000Z'),
      type: 'Trabalho',
      categoryId: 'c1',
      categoryColor: null,
      status: 'ToDo',
      taskType: 'standard',
      comment: null,
    });
  });

  it('skips tasks without a schedule and omits a null category id', () => {
    const events = buildCalendarEvents({
      ...none,
      tasks: [task({ schedule: null }), task({ id: 't2', categoryId: null })],
    });
    expect(events).toHaveLength(1);
    expect(events[0]).not.toHaveProperty('categoryId');
  });

  it.each([
    ['store colour', 'blue', { color: 'teal' }, 'blue'],
    ['store without colour falls through to the embedded one', null, { color: 'teal' }, 'teal'],
    ['neither', null, undefined, null],
  ])('category colour: %s', (_name, storeColor, embedded, expected) => {
    const [event] = buildCalendarEvents({
      ...none,
      tasks: [task({ category: embedded })],
      categories: [category({ color: storeColor })],
    });
    expect(event?.categoryColor).toBe(expected);
  });

  it('gives free-standing events their defaults', () => {
    const [event] = buildCalendarEvents({
      ...none,
      schedulesWithoutTasks: [{ ...schedule({ title: null, type: '' }), isCanceled: undefined as never }],
    });
    expect(event).toMatchObject({ title: 'Evento', type: 'Geral', status: 'ToDo', isCanceled: false });
    expect(event).not.toHaveProperty('taskType');
  });

  it('orders tasks, then free-standing events, then Google events, each in source order', () => {
    const google = googleEventToCalendarEvent({
      id: 'google-1',
      title: 'Almoço',
      startDate: '2026-12-16T15:00:00.000Z',
      endDate: '2026-12-16T16:00:00.000Z',
    });
    const events = buildCalendarEvents({
      ...none,
      tasks: [task({ id: 'b' }), task({ id: 'a' })],
      schedulesWithoutTasks: [schedule()],
      googleEvents: [google],
    });
    expect(events.map((e) => e.id)).toEqual(['b', 'a', 's9', 'google-1']);
    expect(events[3]).toMatchObject({ type: 'Google Calendar', isGoogleEvent: true, status: 'ToDo' });
    expect(events[3]).not.toHaveProperty('taskType');
    expect(events[3]).not.toHaveProperty('categoryColor');
  });
});
