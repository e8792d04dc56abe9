// The one view record every planning view draws, merged from the store's tasks with a
// schedule, its free-standing schedules and the Google events of the visible range.
import type { Category, Schedule, Task, TaskType } from '../data/records';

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

export function buildCalendarEvents(sources: CalendarEventSources): CalendarEvent[] {
  const colors = new Map<string, string | null>();
  for (const category of sources.categories) colors.set(category.id, category.color ?? null);

  const events: CalendarEvent[] = [];
  for (const task of sources.tasks) {
    const schedule = task.schedule;
    if (!schedule) continue;
    events.push({
      id: task.id,
      title: task.title,
      start: new Date(schedule.startDate),
      end: new Date(schedule.endDate),
      type: task.group,
      ...withCategoryId(task.categoryId),
      categoryColor: colorOf(colors, task.categoryId, task.category),
      status: task.status === 'Completed' ? 'Completed' : 'ToDo',
      taskType: task.type,
      comment: task.comment ? task.comment : null,
    });
  }
  for (const schedule of sources.schedulesWithoutTasks) {
    events.push({
      id: schedule.id,
      title: schedule.title || 'Evento',
      start: new Date(schedule.startDate),
      end: new Date(schedule.endDate),
      type: schedule.type || 'Geral',
      ...withCategoryId(schedule.categoryId),
      categoryColor: colorOf(colors, schedule.categoryId, schedule.category),
      status: 'ToDo',
      isCanceled: schedule.isCanceled === true,
    });
  }
  events.push(...sources.googleEvents);
  return events;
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
