// The one view record every planning view draws, merged from the store's tasks with a
// schedule, its free-standing schedules and the Google events of the visible range.
import type { Category, Schedule, Task, TaskSchedule, TaskType } from '../data/records';
import { isTempId } from '../data/tempIds';

export interface CalendarEvent {
  id: string;
  title: string;
  start: Date;
  end: Date;
  type: string;
  categoryId?: string;
  categoryColor?: string | null;
  status: 'ToDo' | 'Completed';
  /** Present exactly on task-backed events. */
  taskType?: TaskType;
  /** Set on a task's block whose schedule the backend has not given its id yet. */
  scheduleAwaitingSave?: true;
  comment?: string | null;
  /** Set only on free-standing events. */
  isCanceled?: boolean;
  isGoogleEvent?: boolean;
  /** Google events carry the calendar's own colour. */
  color?: string;
}

export interface CalendarEventSources {
  tasks: readonly Task[];
  schedulesWithoutTasks: readonly Schedule[];
  googleEvents: readonly CalendarEvent[];
  categories: readonly Category[];
}

function colorOf(
  colors: ReadonlyMap<string, string | null>,
  categoryId: string | null | undefined,
  embedded: { color?: string | null } | null | undefined,
): string | null {
  const fromStore = categoryId ? colors.get(categoryId) : undefined;
  return fromStore ?? embedded?.color ?? null;
}

function withCategoryId(categoryId: string | null | undefined): { categoryId?: string } {
  return categoryId ? { categoryId } : {};
}

function colorMap(categories: readonly Category[]): Map<string, string | null> {
  const colors = new Map<string, string | null>();
  for (const category of categories) colors.set(category.id, category.color ?? null);
  return colors;
}

function taskEvent(task: Task, schedule: TaskSchedule, categoryColor: string | null): CalendarEvent {
  return {
    id: task.id,
    title: task.title,
    start: new Date(schedule.startDate),
    end: new Date(schedule.endDate),
    type: task.group,
    ...withCategoryId(task.categoryId),
    categoryColor,
    status: task.status === 'Completed' ? 'Completed' : 'ToDo',
    taskType: task.type,
    comment: task.comment ? task.comment : null,
    ...(isTempId(schedule.id) ? { scheduleAwaitingSave: true as const } : {}),
  };
}

function scheduleEvent(schedule: Schedule, categoryColor: string | null): CalendarEvent {
  return {
    id: schedule.id,
    title: schedule.title || 'Evento',
    start: new Date(schedule.startDate),
    end: new Date(schedule.endDate),
    type: schedule.type || 'Geral',
    ...withCategoryId(schedule.categoryId),
    categoryColor,
    status: 'ToDo',
    isCanceled: schedule.isCanceled === true,
  };
}

type Build = (sources: CalendarEventSources) => CalendarEvent[];

/**
 * A builder that hands back the record it made before for a source object that is still the
 * same object with the same colour, so views memoised on their events skip unchanged ones.
 */
export function createCalendarEventBuilder(): Build {
  let byTask = new WeakMap<Task, CalendarEvent>();
  let bySchedule = new WeakMap<Schedule, CalendarEvent>();
  return (sources) => {
    const colors = colorMap(sources.categories);
    const nextByTask = new WeakMap<Task, CalendarEvent>();
    const nextBySchedule = new WeakMap<Schedule, CalendarEvent>();
    const events: CalendarEvent[] = [];
    for (const task of sources.tasks) {
      if (!task.schedule) continue;
      const color = colorOf(colors, task.categoryId, task.category);
      const held = byTask.get(task);
      const event = held && held.categoryColor === color ? held : taskEvent(task, task.schedule, color);
      nextByTask.set(task, event);
      events.push(event);
    }
    for (const schedule of sources.schedulesWithoutTasks) {
      const color = colorOf(colors, schedule.categoryId, schedule.category);
      const held = bySchedule.get(schedule);
      const event = held && held.categoryColor === color ? held : scheduleEvent(schedule, color);
      nextBySchedule.set(schedule, event);
      events.push(event);
    }
    events.push(...sources.googleEvents);
    byTask = nextByTask;
    bySchedule = nextBySchedule;
    return events;
  };
}

/** The list built afresh, with no record carried over. */
export function buildCalendarEvents(sources: CalendarEventSources): CalendarEvent[] {
  return createCalendarEventBuilder()(sources);
}

/** A Google event of the backend as the views draw it. */
export function googleEventToCalendarEvent(event: {
  id: string;
  title: string;
  startDate: string;
  endDate: string;
}): CalendarEvent {
  return {
    id: event.id,
    title: event.title,
    start: new Date(event.startDate),
    end: new Date(event.endDate),
    type: 'Google Calendar',
    color: '#4285f4',
    status: 'ToDo',
    isGoogleEvent: true,
  };
}
