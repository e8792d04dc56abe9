// A task typed into the day list as the store shows it before the backend answers: temporary
// ids for the task and its schedule.
import type { Category, Task, TaskSchedule, TaskType } from '../data/records';
import { newTempId, nowStamps } from '../data/tempIds';
import { findCategoryByName } from '../categories';

export interface TypedTaskFields {
  title: string;
  category: string;
  type: TaskType;
  estimate: number;
}

export function newScheduledTask(
  fields: TypedTaskFields,
  slot: { start: Date; end: Date },
  categories: readonly Category[],
  userId: string,
): Task & { schedule: TaskSchedule } {
  const categoryId = findCategoryByName(categories, fields.category)?.id ?? null;
  return {
    id: newTempId(),
    userId,
    title: fields.title,
    group: fields.category,
    categoryId,
    type: fields.type,
    estimate: fields.estimate,
    status: 'ToDo',
    comment: null,
    conclusionDate: null,
    ...nowStamps(),
    schedule: {
      id: newTempId(),
      startDate: slot.start.toISOString(),
      endDate: slot.end.toISOString(),
      categoryId,
      ...nowStamps(),
    },
  };
}
