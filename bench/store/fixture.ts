// A heavy user's planning data, shared by the benchmarks: 5,000 tasks (most scheduled), 1,000
// free-standing events and 2,000 Google events over a few months, in 12 categories.
import type { CalendarEvent } from '../../web/planning/calendar/calendarEvent';
import type { Category, Schedule, Task } from '../../web/planning/data/records';

const TASKS = 5_000;
const SCHEDULES = 1_000;
const GOOGLE_EVENTS = 2_000;
const CATEGORIES = 12;

const stamp = '2026-12-16T10:00:00.000Z';
const iso = (minutes: number) => new Date(Date.UTC(2026, 11, 1) + minutes * 60_000).toISOString();

export const categories: Category[] = Array.from({ length: CATEGORIES }, (_, i) => ({
  id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
  userId: '00000000-0000-4000-8000-000000000000',
  name: `Categoria ${i}`,
  color: i % 3 === 0 ? null : 'teal',
  isDefault: i === 0,
  createdAt: stamp,
  updatedAt: stamp,
}));

export const tasks: Task[] = Array.from({ length: TASKS }, (_, i) => ({
  id: `task-${i}`,
  userId: 'u',
  title: `Tarefa ${i}`,
  group: `Categoria ${i % CATEGORIES}`,
  categoryId: categories[i % CATEGORIES]?.id ?? null,
  category: { color: 'blue' },
  type: i % 2 ? 'quick' : 'standard',
  estimate: 30,
  status: i % 5 === 0 ? 'InProgress' : 'ToDo',
  comment: i % 7 === 0 ? 'nota' : null,
  conclusionDate: null,
  createdAt: stamp,
  updatedAt: stamp,
  schedule:
    i % 4 === 0
      ? null
      : {
          id: `s-${i}`,
          startDate: iso(i * 30),
          endDate: iso(i * 30 + 25),
          categoryId: null,
          createdAt: stamp,
          updatedAt: stamp,
        },
}));

export const schedulesWithoutTasks: Schedule[] = Array.from({ length: SCHEDULES }, (_, i) => ({
  id: `event-${i}`,
  userId: 'u',
  taskId: null,
  title: i % 10 ? `Evento ${i}` : null,
  type: i % 9 ? 'Trabalho' : null,
  categoryId: categories[i % CATEGORIES]?.id ?? null,
  category: null,
  isCanceled: i % 13 === 0,
  startDate: iso(i * 45),
  endDate: iso(i * 45 + 40),
  createdAt: stamp,
  updatedAt: stamp,
}));

export const googleEvents: CalendarEvent[] = Array.from({ length: GOOGLE_EVENTS }, (_, i) => ({
  id: `google-${i}`,
  title: `Google ${i}`,
  start: new Date(iso(i * 20)),
  end: new Date(iso(i * 20 + 15)),
  type: 'Google Calendar',
  status: 'ToDo',
  isGoogleEvent: true,
}));

export const sources = {
  tasks,
  schedulesWithoutTasks,
  googleEvents,
  categories,
};
