// A new length for a task: its estimate and type first, then the end of its block, if it has one,
// so that the block keeps its start and lasts the new length.
import type { Task, TaskType } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function resizeTaskSteps(
  store: Pick<ChangeStore, 'applyTaskPatch' | 'applyScheduleOnTask'>,
  task: Pick<Task, 'id' | 'estimate' | 'type' | 'schedule'>,
  minutes: number,
  type: TaskType,
): ChangeSteps<void> {
  const previous = { estimate: task.estimate, type: task.type };
  const oldSchedule = task.schedule;
  const newSchedule = oldSchedule
    ? {
        ...oldSchedule,
        endDate: new Date(new Date(oldSchedule.startDate).getTime() + minutes * 60_000).toISOString(),
      }
    : null;
  return {
    apply: () => {
      store.applyTaskPatch(task.id, { estimate: minutes, type });
      if (newSchedule) store.applyScheduleOnTask(task.id, newSchedule);
    },
    revert: () => {
      store.applyTaskPatch(task.id, previous);
      if (oldSchedule) store.applyScheduleOnTask(task.id, oldSchedule);
    },
    request: async () => {
      await taskService.updateTask(task.id, { estimate: minutes, type });
      if (newSchedule) {
        await scheduleService.updateScheduleDates(newSchedule.id, {
          startDate: newSchedule.startDate,
          endDate: newSchedule.endDate,
        });
      }
    },
  };
}
