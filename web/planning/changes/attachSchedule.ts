// A schedule for a task that has none: a temporary one first, the backend's when it answers.
import type { Schedule, TaskSchedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { newTempId, nowStamps } from '../data/tempIds';
import type { ChangeSteps, ChangeStore } from './changeSteps';

/** The task's own block as the store keeps it, from the schedule the backend answered. */
export function scheduleFromAnswer(answer: Schedule): TaskSchedule {
  return {
    id: answer.id,
    startDate: answer.startDate,
    endDate: answer.endDate,
    categoryId: answer.categoryId ?? null,
    createdAt: answer.createdAt,
    updatedAt: answer.updatedAt,
  };
}

export function attachScheduleSteps(
  store: Pick<ChangeStore, 'applyScheduleOnTask'>,
  task: { id: string; categoryId: string | null },
  start: Date,
  end: Date,
): ChangeSteps<Schedule> {
  const temporary: TaskSchedule = {
    id: newTempId(),
    startDate: start.toISOString(),
    endDate: end.toISOString(),
    categoryId: task.categoryId ?? null,
    ...nowStamps(),
  };
  return {
    apply: () => store.applyScheduleOnTask(task.id, temporary),
    revert: () => store.applyScheduleOnTask(task.id, null),
    request: () =>
      scheduleService.createSchedule({
        taskId: task.id,
        startTime: temporary.startDate,
        endTime: temporary.endDate,
      }),
    onSuccess: (answer) => store.applyScheduleOnTask(task.id, scheduleFromAnswer(answer)),
  };
}
