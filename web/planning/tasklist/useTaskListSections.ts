// The task list's sections and their groups, worked out again only when the tasks, the categories,
// the overrides or the selected day change, or when the clock passes the end of the next block to
// fall overdue: the sections follow the clock at every drawing as before, and a key typed in a
// form or a pointer move elsewhere costs no pass over every task.
import { useMemo, useState } from 'react';
import type { Category, Task } from '../data/records';
import { reusingGrouper, type TaskListGroup } from './groupTaskListRows';
import {
  reusingSectionsBuilder,
  type QuickStatusOverrides,
  type RowBuilder,
  type TaskListSections,
} from './taskListRows';

interface Derived {
  tasks: readonly Task[];
  day: number;
  overrides: QuickStatusOverrides;
  sections: TaskListSections;
}

export interface TaskListView {
  sections: TaskListSections;
  backlogGroups: TaskListGroup[];
  overdueGroups: TaskListGroup[];
  /** Backlog rows not completed. */
  openBacklog: number;
}

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

export function useTaskListSections(
  tasks: readonly Task[],
  selectedDate: Date,
  overrides: QuickStatusOverrides,
  categories: readonly Category[],
  rowOf: RowBuilder,
): TaskListView {
  const day = startOfDay(selectedDate);
  const [buildSections] = useState(reusingSectionsBuilder);
  const [groupBacklog] = useState(reusingGrouper);
  const [groupOverdue] = useState(reusingGrouper);
  const derive = (): Derived => ({
    tasks,
    day,
    overrides,
    sections: buildSections(tasks, selectedDate, new Date(), overrides, rowOf),
  });
  const [derived, setDerived] = useState(derive);
  const stale =
    derived.tasks !== tasks ||
    derived.day !== day ||
    derived.overrides !== overrides ||
    (derived.sections.overdueChangesAfter !== null &&
      new Date().getTime() > derived.sections.overdueChangesAfter);
  // Adjusted while rendering, so no frame shows the sections of before.
  const current = stale ? derive() : derived;
  if (stale) setDerived(current);
  const { sections } = current;
  // A section whose rows did not change keeps its list, and with it its groups.
  const { backlog, overdue } = sections;
  const backlogGroups = useMemo(() => groupBacklog(backlog, categories), [groupBacklog, backlog, categories]);
  const overdueGroups = useMemo(() => groupOverdue(overdue, categories), [groupOverdue, overdue, categories]);
  const openBacklog = useMemo(() => backlog.filter((row) => row.status !== 'Completed').length, [backlog]);
  return { sections, backlogGroups, overdueGroups, openBacklog };
}
