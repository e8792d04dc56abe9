// Makes a category the default (flag set) or leaves none (flag cleared).
import { categoryService } from '../data/categoryService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function setDefaultCategorySteps(
  store: Pick<ChangeStore, 'applyDefaultCategory'>,
  categoryId: string,
  flag: boolean,
  previousDefault: string | null,
): ChangeSteps<unknown> {
  return {
    apply: () => store.applyDefaultCategory(flag ? categoryId : null),
    revert: () => store.applyDefaultCategory(previousDefault),
    request: () => categoryService.setDefault(categoryId, flag),
  };
}
