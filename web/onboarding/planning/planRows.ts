// The open tasks of the first planned day, as the reveal lists them: in time order, then the
// undated ones oldest first, grouped by local calendar day.
import { calendarDaysBetween, localIsoDate } from '../../planning/calendar/days';
import { categoryAccentClass } from '../../planning/categories/palette';
import type { Category, Task } from '../../planning/data/records';

export interface PlanRow {
  id: string;
  title: string;
  group: string;
  /** The start of the task's schedule, if it has one. */
  start: Date | null;
  mins: number;
  createdAt: string;
  /** Accent class of the row's dot. */
  dot: string;
}

export interface PlanDayGroup {
  key: string;
  label: string;
  rows: PlanRow[];
}

const MS_PER_MINUTE = 60_000;

function plannedMinutes(task: Task): number {
  if (task.schedule) {
    const length = Date.parse(task.schedule.endDate) - Date.parse(task.schedule.startDate);
    return Math.round(length / MS_PER_MINUTE);
  }
  return task.estimate ?? (task.type === 'quick' ? 5 : 30);
}

function compareRows(a: PlanRow, b: PlanRow): number {
  if (a.start && b.start) return a.start.getTime() - b.start.getTime();
  if (a.start) return -1;
  if (b.start) return 1;
  return Date.parse(a.createdAt) - Date.parse(b.createdAt);
}

export function buildPlanRows(tasks: readonly Task[], categories: readonly Category[]): PlanRow[] {
  return tasks
    .filter((task) => task.status !== 'Completed')
    .map((task) => {
      const category = task.categoryId ? categories.find((c) => c.id === task.categoryId) : undefined;
      return {
        id: task.id,
        title: task.title,
        group: task.group,
        start: task.schedule ? new Date(task.schedule.startDate) : null,
        mins: plannedMinutes(task),
        createdAt: task.createdAt,
        dot: categoryAccentClass(task.categoryId, task.group, category?.color ?? null),
      };
    })
    .sort(compareRows);
}

const longDate = new Intl.DateTimeFormat('pt-BR', { weekday: 'long', day: 'numeric', month: 'long' });

export function planDayLabel(date: Date, now: Date = new Date()): string {
  const days = calendarDaysBetween(now, date);
  const prefix = days === 0 ? 'hoje · ' : days === 1 ? 'amanhã · ' : '';
  const text = `${prefix}${longDate.format(date)}`;
  return text.charAt(0).toUpperCase() + text.slice(1);
}

const UNDATED_KEY = 'undated';

export function groupPlanByDay(rows: readonly PlanRow[], now: Date = new Date()): PlanDayGroup[] {
  const groups = new Map<string, PlanDayGroup>();
  for (const row of rows) {
    const key = row.start ? localIsoDate(row.start) : UNDATED_KEY;
    let group = groups.get(key);
    if (!group) {
      group = { key, label: row.start ? planDayLabel(row.start, now) : 'sem data definida', rows: [] };
      groups.set(key, group);
    }
    group.rows.push(row);
  }
  return [...groups.values()];
}
