// How long building the calendar's event list takes for a heavy user, as a ratio against a plain
// copy of the same arrays, so later views know their budget.
import { buildCalendarEvents, type CalendarEvent } from '../../web/planning/calendar/calendarEvent';
import type { Category, Schedule, Task } from '../../web/planning/data/records';

const TASKS = 5_000;
const SCHEDULES = 1_000;
const GOOGLE_EVENTS = 2_000;
const CATEGORIES = 12;
const ROUNDS = 200;

const stamp = '2026-12-16T10:00:00.000Z';
const iso = (minutes: number) => new Date(Date.UTC(2026, 11, 1) + minutes * 60_000).toISOString();

const categories: Category[] = Array.from({ length: CATEGORIES }, (_, i) => ({
  id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
  userId: '00000000-0000-4000-8000-000000000000',
  name: `Categoria ${i}`,
  color: i % 3 === 0 ? null : 'teal',
  isDefault: i === 0,
  createdAt: stamp,
  updatedAt: stamp,
}));

const tasks: Task[] = Array.from({ length: TASKS }, (_, i) => ({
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

const schedulesWithoutTasks: Schedule[] = Array.from({ length: SCHEDULES }, (_, i) => ({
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

const googleEvents: CalendarEvent[] = Array.from({ length: GOOGLE_EVENTS }, (_, i) => ({
  id: `google-${i}`,
  title: `Google ${i}`,
  start: new Date(iso(i * 20)),
  end: new Date(iso(i * 20 + 15)),
  type: 'Google Calendar',
  status: 'ToDo',
  isGoogleEvent: true,
}));

function medianMs(work: () => unknown): number {
  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const started = performance.now();
    work();
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)] ?? 0;
}

let sink = 0;
const sources = { tasks, schedulesWithoutTasks, googleEvents, categories };
// Warm both paths before measuring.
medianMs(() => (sink += buildCalendarEvents(sources).length));
const baseline = medianMs(() => {
  const copy = [
    ...tasks.map((t) => ({ ...t })),
    ...schedulesWithoutTasks.map((s) => ({ ...s })),
    ...googleEvents,
  ];
  sink += copy.length;
});
const rebuild = medianMs(() => (sink += buildCalendarEvents(sources).length));

console.log(`events per rebuild: ${buildCalendarEvents(sources).length} (sink ${sink > 0 ? 'ok' : 'empty'})`);
console.log(`plain copy (baseline): ${baseline.toFixed(3)} ms`);
console.log(`event list rebuild:    ${rebuild.toFixed(3)} ms`);
console.log(`ratio rebuild/copy:    ${(rebuild / baseline).toFixed(2)}`);
