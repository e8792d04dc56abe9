// Moves a task to another category. Chosen by name (a menu, a typed name) the name is sent as its
// group; dropped on a category's group, the category's id is sent.
import type { Task } from '../data/records';
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

type Placement = Pick<Task, 'group' | 'categoryId'>;

export function changeTaskCategorySteps(
  store: Pick<ChangeStore, 'applyTaskPatch'>,
  taskId: string,
  to: Placement,
  from: Placement,
  sent: 'group' | 'categoryId',
): ChangeSteps<unknown> {
  return {
    apply: () => store.applyTaskPatch(taskId, to),
    revert: () => store.applyTaskPatch(taskId, from),
    request: () =>
      taskService.updateTask(taskId, sent === 'group' ? { group: to.group } : { categoryId: to.categoryId }),
  };
}
