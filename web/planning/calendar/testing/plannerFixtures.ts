// Records for tests of the calendar's host: tasks with a block, free-standing events, categories.
import type { Schedule, Task } from '../../data/records';
import type { CalendarEvent } from '../calendarEvent';
import { makeSchedule, makeTask, testUserId } from '../../testing/records';

export { makeCategory } from '../../testing/records';

export const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);

/** An event of the grid titled by its id, from start to end. */
export function gridEvent(
  id: string,
  start: Date,
  end: Date,
  extra: Partial<CalendarEvent> = {},
): CalendarEvent {
  return { id, title: id, start, end, type: 'Geral', status: 'ToDo', ...extra };
}

/** A task titled "Tarefa {id}" whose schedule "s-{id}" runs from start to end, its estimate the length. */
export function scheduledTask(id: string, start: Date, end: Date, extra: Partial<Task> = {}): Task {
  return makeTask({
    id,
    title: `Tarefa ${id}`,
    group: 'Geral',
    estimate: Math.round((end.getTime() - start.getTime()) / 60_000),
    schedule: makeSchedule(`s-${id}`, start, end),
    ...extra,
  });
}

export function standaloneEvent(id: string, start: Date, end: Date, extra: Partial<Schedule> = {}): Schedule {
  const { createdAt, updatedAt } = makeSchedule(id, start, end);
  return {
    id,
    userId: testUserId,
    taskId: null,
    title: `Evento ${id}`,
    type: 'Reunião',
    categoryId: null,
    category: null,
    isCanceled: false,
    startDate: start.toISOString(),
    endDate: end.toISOString(),
    createdAt,
    updatedAt,
    ...extra,
  };
}
