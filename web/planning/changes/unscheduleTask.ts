// Takes a task's block away: the task goes back to the backlog. A drag names the block by the id
// it picked up, which is the one sent.
import type { TaskSchedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function unscheduleTaskSteps(
  store: Pick<ChangeStore, 'applyScheduleOnTask'>,
  taskId: string,
  schedule: TaskSchedule,
  scheduleId: string = schedule.id,
): ChangeSteps<void> {
  return {
    apply: () => store.applyScheduleOnTask(taskId, null),
    revert: () => store.applyScheduleOnTask(taskId, schedule),
    request: () => scheduleService.deleteSchedule(scheduleId),
  };
}
