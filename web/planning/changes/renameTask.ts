// A new title for a task; `previous` is the title it shows until the change, put back on failure.
// The request resolves true once saved, so a caller can tell it from the runner's null.
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function renameTaskSteps(
  store: Pick<ChangeStore, 'applyTaskPatch'>,
  taskId: string,
  title: string,
  previous: string,
): ChangeSteps<true> {
  return {
    apply: () => store.applyTaskPatch(taskId, { title }),
    revert: () => store.applyTaskPatch(taskId, { title: previous }),
    request: async () => {
      await taskService.updateTask(taskId, { title });
      return true;
    },
  };
}
