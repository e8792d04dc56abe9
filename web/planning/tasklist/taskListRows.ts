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

/** A row shows a task as completed or not; any other status reads as still to do. */
function rowStatus(task: Task, overrides: QuickStatusOverrides): TaskListRow['status'] {
  return effectiveStatus(task, overrides) === 'Completed' ? 'Completed' : 'ToDo';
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
    status: rowStatus(task, overrides),
    taskType: task.type,
    comment: task.comment ? task.comment : null,
    scheduleId: schedule?.id ?? null,
  };
  if (task.categoryId) row.categoryId = task.categoryId;
  return row;
}

/** Makes the row a task shows. */
export type RowBuilder = (task: Task, selectedDate: Date, overrides: QuickStatusOverrides) => TaskListRow;

/** A row draws the same as long as these are the same. */
function drawsSame(a: TaskListRow, b: TaskListRow): boolean {
  const sameTimes = a.scheduleId
    ? a.start.getTime() === b.start.getTime() && a.end.getTime() === b.end.getTime()
    : a.end.getTime() - a.start.getTime() === b.end.getTime() - b.start.getTime();
  return (
    a.id === b.id &&
    a.title === b.title &&
    a.type === b.type &&
    a.categoryId === b.categoryId &&
    a.status === b.status &&
    a.taskType === b.taskType &&
    a.comment === b.comment &&
    a.scheduleId === b.scheduleId &&
    sameTimes
  );
}

/**
 * A builder that hands out the row it made before for a task whose row would draw the same (the
 * same task object with the same status, or a reloaded copy that shows the same), so that
 * memoised groups and rows skip every task a change did not touch. An unscheduled row's times
 * only carry its length.
 */
export function reusingRowBuilder(): RowBuilder {
  const bySource = new WeakMap<Task, TaskListRow>();
  const byId = new Map<string, TaskListRow>();
  return (task, selectedDate, overrides) => {
    const kept = bySource.get(task);
    if (kept && kept.status === rowStatus(task, overrides)) return kept;
    const built = toTaskListRow(task, selectedDate, overrides);
    const previous = byId.get(task.id);
    const row = previous && drawsSame(previous, built) ? previous : built;
    bySource.set(task, row);
    byId.set(task.id, row);
    return row;
  };
}

export interface TaskListSections {
  /** "Sem data": no schedule; completed ones only from the selected day on. */
  backlog: TaskListRow[];
  /** "Atrasadas": scheduled, over, not completed. */
  overdue: TaskListRow[];
  /** The end of the next block to fall overdue: after it the sections differ. Null when none. */
  overdueChangesAfter: number | null;
}

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

export function buildTaskListSections(
  tasks: readonly Task[],
  selectedDate: Date,
  now: Date,
  overrides: QuickStatusOverrides,
  rowOf: RowBuilder = toTaskListRow,
): TaskListSections {
  const dayStart = startOfDay(selectedDate);
  const nowMs = now.getTime();
  const backlog: TaskListRow[] = [];
  const overdue: TaskListRow[] = [];
  let overdueChangesAfter: number | null = null;
  for (const task of tasks) {
    const completed = effectiveStatus(task, overrides) === 'Completed';
    if (!task.schedule) {
      const shown =
        !completed || (task.conclusionDate !== null && new Date(task.conclusionDate).getTime() >= dayStart);
      if (shown) backlog.push(rowOf(task, selectedDate, overrides));
    } else if (!completed) {
      const end = new Date(task.schedule.endDate).getTime();
      if (end < nowMs) overdue.push(rowOf(task, selectedDate, overrides));
      else if (overdueChangesAfter === null || end < overdueChangesAfter) overdueChangesAfter = end;
    }
  }
  return { backlog, overdue, overdueChangesAfter };
}
