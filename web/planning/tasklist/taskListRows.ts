// What the task list shows of each task, and which tasks its two sections hold. Both sections are
// derived again at every render, so they follow the clock.
import type { Task, TaskStatus, TaskType } from '../data/records';
import { sameItems } from '../../shell/kit/sameItems';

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

/** Where a task goes at the given day and time. */
interface Placed {
  section: 'backlog' | 'overdue' | null;
  /** The end of its block while it is still to fall overdue, else null. */
  fallsOverdueAt: number | null;
}

function place(task: Task, dayStart: number, nowMs: number, overrides: QuickStatusOverrides): Placed {
  const completed = effectiveStatus(task, overrides) === 'Completed';
  if (!task.schedule) {
    const shown =
      !completed || (task.conclusionDate !== null && new Date(task.conclusionDate).getTime() >= dayStart);
    return { section: shown ? 'backlog' : null, fallsOverdueAt: null };
  }
  if (completed) return { section: null, fallsOverdueAt: null };
  const end = new Date(task.schedule.endDate).getTime();
  return end < nowMs ? { section: 'overdue', fallsOverdueAt: null } : { section: null, fallsOverdueAt: end };
}

interface Entry extends Placed {
  task: Task;
  row: TaskListRow | null;
}

interface Built {
  selectedDate: number;
  nowMs: number;
  overrides: QuickStatusOverrides;
  rowOf: RowBuilder;
  entries: Entry[];
  sections: TaskListSections;
}

function build(
  tasks: readonly Task[],
  selectedDate: Date,
  now: Date,
  overrides: QuickStatusOverrides,
  rowOf: RowBuilder,
  before: Built | null,
): Built {
  const dayStart = startOfDay(selectedDate);
  const nowMs = now.getTime();
  // An unchanged task at the same place keeps its entry while nothing else it depends on moved:
  // the clock has not passed the end of a block since, nor gone back.
  const kept =
    before !== null &&
    before.selectedDate === selectedDate.getTime() &&
    before.overrides === overrides &&
    before.rowOf === rowOf &&
    before.nowMs <= nowMs &&
    (before.sections.overdueChangesAfter === null || nowMs <= before.sections.overdueChangesAfter)
      ? before.entries
      : [];
  const entries: Entry[] = [];
  const backlog: TaskListRow[] = [];
  const overdue: TaskListRow[] = [];
  let overdueChangesAfter: number | null = null;
  tasks.forEach((task, index) => {
    const held = kept[index];
    let entry: Entry;
    if (held?.task === task) entry = held;
    else {
      const placed = place(task, dayStart, nowMs, overrides);
      const row = placed.section ? rowOf(task, selectedDate, overrides) : null;
      entry = { ...placed, task, row };
    }
    entries.push(entry);
    if (entry.row) (entry.section === 'overdue' ? overdue : backlog).push(entry.row);
    const end = entry.fallsOverdueAt;
    if (end !== null && (overdueChangesAfter === null || end < overdueChangesAfter))
      overdueChangesAfter = end;
  });
  const sections = { backlog, overdue, overdueChangesAfter };
  return { selectedDate: selectedDate.getTime(), nowMs, overrides, rowOf, entries, sections };
}

export function buildTaskListSections(
  tasks: readonly Task[],
  selectedDate: Date,
  now: Date,
  overrides: QuickStatusOverrides,
  rowOf: RowBuilder = toTaskListRow,
): TaskListSections {
  return build(tasks, selectedDate, now, overrides, rowOf, null).sections;
}

/**
 * `buildTaskListSections` that works out again only the tasks that are not the same objects at
 * the same places as last time, and hands back a section whose rows did not change as the same
 * list, so its groups are not worked out again.
 */
export function reusingSectionsBuilder(): typeof buildTaskListSections {
  let before: Built | null = null;
  return (tasks, selectedDate, now, overrides, rowOf = toTaskListRow) => {
    const built = build(tasks, selectedDate, now, overrides, rowOf, before);
    const { sections } = built;
    if (before && sameItems(before.sections.backlog, sections.backlog))
      sections.backlog = before.sections.backlog;
    if (before && sameItems(before.sections.overdue, sections.overdue))
      sections.overdue = before.sections.overdue;
    before = built;
    return sections;
  };
}
