// Records for tests of the calendar's host: tasks with a block, free-standing events, categories.
import type { Category, Schedule, Task } from '../../data/records';

export const stamp = '2026-12-16T10:00:00.000Z';
export const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);

export function scheduledTask(id: string, start: Date, end: Date, extra: Partial<Task> = {}): Task {
  return {
    id,
    userId: 'u1',
    title: `Tarefa ${id}`,
    group: 'Geral',
    categoryId: null,
    type: 'standard',
    estimate: Math.round((end.getTime() - start.getTime()) / 60_000),
    status: 'ToDo',
    comment: null,
    conclusionDate: null,
    createdAt: stamp,
    updatedAt: stamp,
    schedule: {
      id: `s-${id}`,
      startDate: start.toISOString(),
      endDate: end.toISOString(),
      categoryId: null,
      createdAt: stamp,
      updatedAt: stamp,
    },
    ...extra,
  };
}

export function standaloneEvent(id: string, start: Date, end: Date, extra: Partial<Schedule> = {}): Schedule {
  return {
    id,
    userId: 'u1',
    taskId: null,
    title: `Evento ${id}`,
    type: 'Reunião',
    categoryId: null,
    category: null,
    isCanceled: false,
    startDate: start.toISOString(),
    endDate: end.toISOString(),
    createdAt: stamp,
    updatedAt: stamp,
    ...extra,
  };
}

export function category(id: string, name: string, extra: Partial<Category> = {}): Category {
  return {
    id,
    userId: 'u1',
    name,
    color: null,
    isDefault: false,
    createdAt: stamp,
    updatedAt: stamp,
    ...extra,
  };
}
