// New dates for a task's block (a drag, a typed time, a drop, a reschedule); with `estimate`,
// as when the block is resized, the task's estimate changes in the same step.
import type { Task, TaskSchedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function moveTaskScheduleSteps(
  store: Pick<ChangeStore, 'applyScheduleOnTask' | 'applyTaskPatch'>,
  task: Pick<Task, 'id' | 'estimate'>,
  schedule: TaskSchedule,
  start: Date,
  end: Date,
  estimate?: number,
): ChangeSteps<void> {
  const moved = { ...schedule, startDate: start.toISOString(), endDate: end.toISOString() };
  const changesEstimate = estimate !== undefined && estimate !== task.estimate;
  return {
    apply: () => {
      store.applyScheduleOnTask(task.id, moved);
      if (changesEstimate) store.applyTaskPatch(task.id, { estimate });
    },
    revert: () => {
      store.applyScheduleOnTask(task.id, schedule);
      if (changesEstimate) store.applyTaskPatch(task.id, { estimate: task.estimate });
    },
    request: async () => {
      await scheduleService.updateScheduleDates(schedule.id, {
        startDate: moved.startDate,
        endDate: moved.endDate,
      });
      if (changesEstimate) await taskService.updateTask(task.id, { estimate });
    },
  };
}
