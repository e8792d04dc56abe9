// Deletes a category. The backend refuses one still in use by tasks or schedules with a conflict,
// which has its own text.
import type { Category } from '../data/records';
import { categoryService } from '../data/categoryService';
import { httpStatusOf } from '../data/failure';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export const deleteCategoryMessages = {
  inUse: 'Essa categoria ainda está em uso por tarefas ou agendamentos.',
  failed: 'Não foi possível excluir a categoria.',
} as const;

export function deleteCategorySteps(
  store: Pick<ChangeStore, 'removeCategoryLocal' | 'applyCategoryInsert'>,
  category: Category,
): ChangeSteps<void> {
  return {
    apply: () => store.removeCategoryLocal(category.id),
    revert: () => store.applyCategoryInsert(category),
    request: () => categoryService.deleteCategory(category.id),
  };
}

/** The text for a refused delete. */
export function deleteCategoryFailureText(error: unknown): string {
  return httpStatusOf(error) === 409 ? deleteCategoryMessages.inUse : deleteCategoryMessages.failed;
}
