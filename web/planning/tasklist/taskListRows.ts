// What the task list shows of each task, and which tasks its two sections hold. Both sections are
// derived again at every render, so they follow the clock.
import type { Task, TaskStatus, TaskType } from '../data/records';

export interface TaskListRow {
  id: string;
  title: string;
  start: Date;
  end: Date;
  /** The task's category name. */
  type: string;
  categoryId?: string;
  status: 'ToDo' | 'Completed';
  taskType: TaskType;
  comment: string | null;
  /** The id of the task's schedule, or null without one. */
  scheduleId: string | null;
}

/** Statuses set in this panel for quick tasks; they win over the stored status. */
export type QuickStatusOverrides = ReadonlyMap<string, TaskStatus>;

export function effectiveStatus(task: Task, overrides: QuickStatusOverrides): TaskStatus {
  return overrides.get(task.id) ?? task.status;
}

export function toTaskListRow(task: Task, selectedDate: Date, overrides: QuickStatusOverrides): TaskListRow {
  const schedule = task.schedule;
  const start = schedule ? new Date(schedule.startDate) : selectedDate;
  const end = schedule
    ? new Date(schedule.endDate)
    : new Date(selectedDate.getTime() + (task.estimate ?? 0) * 60_000);
  const row: TaskListRow = {
    id: task.id,
    title: task.title,
    start,
    end,
    type: task.group,
    status: effectiveStatus(task, overrides) === 'Completed' ? 'Completed' : 'ToDo',
    taskType: task.type,
    comment: task.comment ? task.comment : null,
    scheduleId: schedule?.id ?? null,
  };
  if (task.categoryId) row.categoryId = task.categoryId;
  return row;
}

export interface TaskListSections {
  /** "Sem data": no schedule; completed ones only from the selected day on. */
  backlog: TaskListRow[];
  /** "Atrasadas": scheduled, over, not completed. */
  overdue: TaskListRow[];
}

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

export function buildTaskListSections(
  tasks: readonly Task[],
  selectedDate: Date,
  now: Date,
  overrides: QuickStatusOverrides,
): TaskListSections {
  const dayStart = startOfDay(selectedDate);
  const nowMs = now.getTime();
  const backlog: TaskListRow[] = [];
  const overdue: TaskListRow[] = [];
  for (const task of tasks) {
    const completed = effectiveStatus(task, overrides) === 'Completed';
    if (!task.schedule) {
      const shown =
        !completed || (task.conclusionDate !== null && new Date(task.conclusionDate).getTime() >= dayStart);
      if (shown) backlog.push(toTaskListRow(task, selectedDate, overrides));
    } else if (!completed && new Date(task.schedule.endDate).getTime() < nowMs) {
      overdue.push(toTaskListRow(task, selectedDate, overrides));
    }
  }
  return { backlog, overdue };
}
