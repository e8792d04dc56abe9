// A new colour for a category.
import type { CategoryColorKey } from '../categories/palette';
import type { Category } from '../data/records';
import { categoryService } from '../data/categoryService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function recolourCategorySteps(
  store: Pick<ChangeStore, 'applyCategoryPatch'>,
  category: Pick<Category, 'id' | 'color'>,
  key: CategoryColorKey,
): ChangeSteps<unknown> {
  const previous = category.color ?? null;
  return {
    apply: () => store.applyCategoryPatch(category.id, { color: key }),
    revert: () => store.applyCategoryPatch(category.id, { color: previous }),
    request: () => categoryService.setCategoryColor(category.id, key),
  };
}
