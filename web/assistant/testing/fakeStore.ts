// A planning store of spies, for the assistant's tests: what approving drafts writes shows up as
// calls, and `tasks` follows the local mutations.
import { vi } from 'vitest';
import type { CalendarDataValue } from '../../planning/data/CalendarDataProvider';
import type { Category, Task } from '../../planning/data/records';

export interface FakeStore {
  value: CalendarDataValue;
  tasks: () => Task[];
}

export function createFakeStore(categories: Category[] = []): FakeStore {
  let tasks: Task[] = [];
  const value = {
    categories,
    tasks: [],
    schedulesWithoutTasks: [],
    addTaskLocal: vi.fn((task: Task) => {
      tasks = [task, ...tasks];
    }),
    removeTaskLocal: vi.fn((id: string) => {
      tasks = tasks.filter((task) => task.id !== id);
    }),
    replaceTaskId: vi.fn((oldId: string, newId: string) => {
      tasks = tasks.map((task) => (task.id === oldId ? { ...task, id: newId } : task));
    }),
    refetchTasks: vi.fn(async () => {}),
    refetchSchedulesWithoutTasks: vi.fn(async () => {}),
    refetchCategories: vi.fn(async () => {}),
  } as unknown as CalendarDataValue;
  return { value, tasks: () => tasks };
}
