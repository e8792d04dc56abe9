// Rows grouped by category name: scheduled rows first (earliest first), then quick before
// standard, ties in the order of the rows (the task list's order); groups named like a category
// first, in the store's order, then the other names by character codes.
import type { Category } from '../data/records';
import { sameItems } from '../../shell/kit/sameItems';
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

/** The rows of each name, in the order of the rows. */
function bucketsOf(rows: readonly TaskListRow[]): Map<string, TaskListRow[]> {
  const buckets = new Map<string, TaskListRow[]>();
  for (const row of rows) {
    const name = row.type || OTHERS_GROUP;
    const bucket = buckets.get(name);
    if (bucket) bucket.push(row);
    else buckets.set(name, [row]);
  }
  return buckets;
}

function groupOf(name: string, bucket: readonly TaskListRow[]): TaskListGroup {
  // Keys are worked out once per row; the comparator only reads them. A bucket keeps the order
  // of the rows, so the index within it breaks ties as the index in the section would.
  const keys = bucket.map((row, index): SortKey => ({
    row,
    scheduled: row.scheduleId !== null,
    start: row.start.getTime(),
    quick: row.taskType === 'quick',
    index,
  }));
  const sorted = keys.sort(compareKeys).map((key) => key.row);
  return { name, categoryId: sorted.find((row) => row.categoryId)?.categoryId ?? null, rows: sorted };
}

function namesInOrder(names: Iterable<string>, categories: readonly Category[]): string[] {
  const categoryRank = new Map<string, number>();
  categories.forEach((category, rank) => {
    if (!categoryRank.has(category.name)) categoryRank.set(category.name, rank);
  });
  return [...names].sort((a, b) => {
    const rankA = categoryRank.get(a);
    const rankB = categoryRank.get(b);
    if (rankA !== undefined && rankB !== undefined) return rankA - rankB;
    if (rankA !== undefined) return -1;
    if (rankB !== undefined) return 1;
    return byCharCodes(a, b);
  });
}

export function groupTaskListRows(
  rows: readonly TaskListRow[],
  categories: readonly Category[],
): TaskListGroup[] {
  const buckets = bucketsOf(rows);
  return namesInOrder(buckets.keys(), categories).map((name) => groupOf(name, buckets.get(name) ?? []));
}

/**
 * `groupTaskListRows` that sorts again only the groups whose rows changed: a group whose rows are
 * the same objects in the same order comes back as the same object as last time.
 */
export function reusingGrouper(): typeof groupTaskListRows {
  let kept = new Map<string, { bucket: TaskListRow[]; group: TaskListGroup }>();
  return (rows, categories) => {
    const buckets = bucketsOf(rows);
    const next = new Map<string, { bucket: TaskListRow[]; group: TaskListGroup }>();
    const groups = namesInOrder(buckets.keys(), categories).map((name) => {
      const bucket = buckets.get(name) ?? [];
      const held = kept.get(name);
      const entry = held && sameItems(held.bucket, bucket) ? held : { bucket, group: groupOf(name, bucket) };
      next.set(name, entry);
      return entry.group;
    });
    kept = next;
    return groups;
  };
}
