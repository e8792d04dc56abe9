// Titles shown instead of a task's own while its rename travels. An entry goes once a calendar
// event or the store's task carries that title, so a later rename made elsewhere shows.
import type { Task } from '../data/records';

export type PendingTitles = ReadonlyMap<string, string>;

export function withoutArrivedTitles(
  pending: PendingTitles,
  events: readonly { id: string; title: string }[],
  tasks: readonly Task[],
): PendingTitles {
  if (pending.size === 0) return pending;
  const eventTitles = new Map(events.map((event) => [event.id, event.title]));
  const taskTitles = new Map(tasks.map((task) => [task.id, task.title]));
  const kept = new Map(
    [...pending].filter(([id, title]) => eventTitles.get(id) !== title && taskTitles.get(id) !== title),
  );
  return kept.size === pending.size ? pending : kept;
}
