// Planning records for tests and harness pages, with valid ids and stamps.
import type { Category, Task, TaskSchedule } from '../data/records';

export const testUserId = '0b6a2c1e-1f1b-4c1a-9d7e-2f1a3b4c5d6e';
const stamp = '2026-01-05T09:00:00.000Z';

/** A fixed, valid UUID for the number, so records are easy to tell apart. */
export function testUuid(n: number): string {
  return `00000000-0000-4000-8000-${n.toString(16).padStart(12, '0')}`;
}

export function makeCategory(fields: Partial<Category> & Pick<Category, 'id' | 'name'>): Category {
  return { userId: testUserId, color: null, isDefault: false, createdAt: stamp, updatedAt: stamp, ...fields };
}

export function makeTask(fields: Partial<Task> & Pick<Task, 'id' | 'title'>): Task {
  return {
    userId: testUserId,
    group: '',
    categoryId: null,
    type: 'standard',
    estimate: 30,
    status: 'ToDo',
    comment: null,
    conclusionDate: null,
    createdAt: stamp,
    updatedAt: stamp,
    schedule: null,
    ...fields,
  };
}

export function makeSchedule(
  id: string,
  start: Date,
  end: Date,
  categoryId: string | null = null,
): TaskSchedule {
  return {
    id,
    startDate: start.toISOString(),
    endDate: end.toISOString(),
    categoryId,
    createdAt: stamp,
    updatedAt: stamp,
  };
}
