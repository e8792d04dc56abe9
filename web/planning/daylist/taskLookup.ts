// The store's tasks by id, indexed at the first look-up: the list changes with every store change,
// and is looked into only when a row is acted on.
import type { Task } from '../data/records';

export type TaskLookup = Pick<ReadonlyMap<string, Task>, 'get'>;

export function lazyTaskIndex(tasks: readonly Task[]): TaskLookup {
  let index: Map<string, Task> | null = null;
  return {
    get(id) {
      index ??= new Map(tasks.map((task) => [task.id, task]));
      return index.get(id);
    },
  };
}
