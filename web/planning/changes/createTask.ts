// A task made on the page without a block: shown with a temporary id, which the backend's
// replaces when it answers.
import type { Task } from '../data/records';
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function createTaskSteps(
  store: Pick<ChangeStore, 'addTaskLocal' | 'removeTaskLocal' | 'replaceTaskId'>,
  task: Task,
): ChangeSteps<string[]> {
  return {
    apply: () => store.addTaskLocal(task),
    revert: () => store.removeTaskLocal(task.id),
    request: () =>
      taskService.createTasks([
        { title: task.title, group: task.group, type: task.type, estimate: task.estimate, status: 'ToDo' },
      ]),
    onSuccess: (ids) => {
      if (ids[0]) store.replaceTaskId(task.id, ids[0]);
    },
  };
}
