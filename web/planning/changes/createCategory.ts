// A category made on the page, shown with a temporary id. Marked as the default, it is created
// first and marked then; a failed marking keeps the created category and leaves the old default.
import type { CategoryColorKey } from '../categories/palette';
import type { Category } from '../data/records';
import { categoryService } from '../data/categoryService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export interface CreatedCategory {
  category: Category;
  marked: boolean;
}

export function createCategorySteps(
  store: Pick<
    ChangeStore,
    'applyCategoryInsert' | 'applyDefaultCategory' | 'removeCategoryLocal' | 'replaceCategoryId'
  >,
  temporary: Category & { color: CategoryColorKey | null },
  previousDefault: string | null,
  onNotMarked: () => void,
): ChangeSteps<CreatedCategory> {
  const { isDefault } = temporary;
  return {
    apply: () => {
      store.applyCategoryInsert(temporary);
      if (isDefault) store.applyDefaultCategory(temporary.id);
    },
    revert: () => {
      store.removeCategoryLocal(temporary.id);
      if (isDefault) store.applyDefaultCategory(previousDefault);
    },
    request: async () => {
      const created = await categoryService.createCategory(temporary.name, temporary.color);
      if (!isDefault) return { category: created, marked: false };
      try {
        return { category: await categoryService.setDefault(created.id, true), marked: true };
      } catch {
        onNotMarked();
        return { category: created, marked: false };
      }
    },
    onSuccess: ({ category, marked }) => {
      store.replaceCategoryId(temporary.id, category);
      if (isDefault) store.applyDefaultCategory(marked ? category.id : previousDefault);
    },
  };
}
