// Rows grouped by category name: scheduled rows first (earliest first), then quick before
// standard, ties in the order of the rows (the task list's order); groups named like a category
// first, in the store's order, then the other names by character codes.
import type { Category } from '../data/records';
import type { TaskListRow } from './taskListRows';

export const OTHERS_GROUP = 'Outros';

export interface TaskListGroup {
  name: string;
  /** The category id of the group's first row that has one. */
  categoryId: string | null;
  rows: TaskListRow[];
}

interface SortKey {
  row: TaskListRow;
  scheduled: boolean;
  start: number;
  quick: boolean;
  index: number;
}

function compareKeys(a: SortKey, b: SortKey): number {
  if (a.scheduled !== b.scheduled) return a.scheduled ? -1 : 1;
  if (a.scheduled && a.start !== b.start) return a.start - b.start;
  if (!a.scheduled && a.quick !== b.quick) return a.quick ? -1 : 1;
  return a.index - b.index;
}

function byCharCodes(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

export function groupTaskListRows(
  rows: readonly TaskListRow[],
  categories: readonly Category[],
): TaskListGroup[] {
  // Keys are worked out once per row; the comparator only reads them.
  const buckets = new Map<string, SortKey[]>();
  rows.forEach((row, index) => {
    const name = row.type || OTHERS_GROUP;
    const bucket = buckets.get(name) ?? [];
    bucket.push({
      row,
      scheduled: row.scheduleId !== null,
      start: row.start.getTime(),
      quick: row.taskType === 'quick',
      index,
    });
    buckets.set(name, bucket);
  });

  const categoryRank = new Map<string, number>();
  categories.forEach((category, rank) => {
    if (!categoryRank.has(category.name)) categoryRank.set(category.name, rank);
  });
  const names = [...buckets.keys()].sort((a, b) => {
    const rankA = categoryRank.get(a);
    const rankB = categoryRank.get(b);
    if (rankA !== undefined && rankB !== undefined) return rankA - rankB;
    if (rankA !== undefined) return -1;
    if (rankB !== undefined) return 1;
    return byCharCodes(a, b);
  });

  return names.map((name) => {
    const sorted = (buckets.get(name) ?? []).sort(compareKeys).map((key) => key.row);
    return { name, categoryId: sorted.find((row) => row.categoryId)?.categoryId ?? null, rows: sorted };
  });
}
