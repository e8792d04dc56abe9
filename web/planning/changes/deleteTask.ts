// Deletes a task. From the grid its block is deleted first, then the task; from the task list
// the task alone is sent.
import type { Task } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function deleteTaskSteps(
  store: Pick<ChangeStore, 'removeTaskLocal' | 'addTaskLocal'>,
  task: Task,
  { scheduleFirst }: { scheduleFirst: boolean },
): ChangeSteps<void> {
  return {
    apply: () => store.removeTaskLocal(task.id),
    revert: () => store.addTaskLocal(task),
    request: async () => {
      if (scheduleFirst && task.schedule) await scheduleService.deleteSchedule(task.schedule.id);
      await taskService.deleteTask(task.id);
    },
  };
}
