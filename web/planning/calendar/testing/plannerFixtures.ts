// Records for tests of the calendar's host: tasks with a block, free-standing events, categories.
import type { Schedule, Task } from '../../data/records';
import { makeSchedule, makeTask, testUserId } from '../../testing/records';

export { makeCategory } from '../../testing/records';

export const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);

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
