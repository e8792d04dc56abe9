// A new name for a category, shown at once on the category and on the group of each of its
// tasks; a failure puts back each one's own previous value.
import type { Category, Task } from '../data/records';
import { categoryService } from '../data/categoryService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function renameCategorySteps(
  store: Pick<ChangeStore, 'applyCategoryPatch' | 'applyTaskPatch'>,
  category: Pick<Category, 'id' | 'name'>,
  tasks: readonly Pick<Task, 'id' | 'group' | 'categoryId'>[],
  name: string,
): ChangeSteps<Category> {
  const renamed = tasks
    .filter((task) => task.categoryId === category.id)
    .map((task) => ({ id: task.id, group: task.group }));
  return {
    apply: () => {
      store.applyCategoryPatch(category.id, { name });
      for (const task of renamed) store.applyTaskPatch(task.id, { group: name });
    },
    revert: () => {
      store.applyCategoryPatch(category.id, { name: category.name });
      for (const task of renamed) store.applyTaskPatch(task.id, { group: task.group });
    },
    request: () => categoryService.renameCategory(category.id, name),
  };
}
