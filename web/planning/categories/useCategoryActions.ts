// Creating, renaming, recolouring, marking as default and deleting categories, wherever a
// category can be chosen. Every change shows in the store at once and is undone on failure.
import { useCallback, useMemo } from 'react';
import { useToast } from '../../shell/toast';
import { useCalendarActions, useCalendarCategories } from '../data/CalendarDataProvider';
import { isUnanswered } from '../data/failure';
import { OUTCOME_UNKNOWN_MESSAGE, runOptimistic } from '../data/optimistic';
import { reloadWhenBackendAnswers } from '../data/reloadWhenAnswered';
import type { Category } from '../data/records';
import { isTempId, newTempId, nowStamps } from '../data/tempIds';
import type { ChangeSteps } from '../changes/changeSteps';
import { createCategorySteps } from '../changes/createCategory';
import {
  deleteCategoryFailureText,
  deleteCategoryMessages,
  deleteCategorySteps,
} from '../changes/deleteCategory';
import { recolourCategorySteps } from '../changes/recolourCategory';
import { renameCategorySteps } from '../changes/renameCategory';
import { setDefaultCategorySteps } from '../changes/setDefaultCategory';
import { defaultCategoryId, findCategoryByName } from './categoryNames';
import type { CategoryColorKey } from './palette';

export const categoryMessages = {
  color: 'Não foi possível mudar a cor da categoria.',
  create: 'Não foi possível criar a categoria.',
  createdNotDefault: 'Categoria criada, mas não foi possível marcá-la como padrão.',
  rename: 'Não foi possível renomear a categoria.',
  setDefault: 'Não foi possível definir a categoria padrão.',
  deleteInUse: deleteCategoryMessages.inUse,
  delete: deleteCategoryMessages.failed,
} as const;

export interface CategoryActions {
  /** Nothing is sent when the key is the current colour. */
  commitColor: (id: string, key: CategoryColorKey, errorMessage?: string) => Promise<void>;
  /** The created category, the existing one of that name (any letter case), or null. */
  commitCreate: (
    name: string,
    color: CategoryColorKey | null,
    isDefault: boolean,
  ) => Promise<Category | null>;
  commitDelete: (id: string) => Promise<void>;
  /** Makes the category the default (flag set) or leaves none (flag cleared). */
  commitDefault: (id: string, flag: boolean) => Promise<void>;
  /** Renames with an error toast on failure. */
  commitRename: (id: string, name: string) => Promise<void>;
  /** The steps of a rename, for a view that shows its own outcome. */
  renameSteps: (id: string, name: string) => ChangeSteps<Category>;
}

export function useCategoryActions(): CategoryActions {
  const categories = useCalendarCategories();
  const store = useCalendarActions();
  const { currentTasks, refetchCategories } = store;
  const { showError } = useToast();

  // A category still waiting for its backend id cannot be changed on the backend yet.
  const savedCategory = useCallback(
    (id: string) => (isTempId(id) ? undefined : categories.find((category) => category.id === id)),
    [categories],
  );

  const commitColor = useCallback(
    async (id: string, key: CategoryColorKey, errorMessage: string = categoryMessages.color) => {
      const category = savedCategory(id);
      if (!category || (category.color ?? null) === key) return;
      await runOptimistic({
        ...recolourCategorySteps(store, category, key),
        errorMessage,
        showError,
        refetchOnFailure: refetchCategories,
      });
    },
    [savedCategory, store, showError, refetchCategories],
  );

  const commitCreate = useCallback(
    async (rawName: string, color: CategoryColorKey | null, isDefault: boolean) => {
      const name = rawName.trim();
      if (!name) return null;
      const existing = findCategoryByName(categories, name);
      if (existing) return existing;
      const temporary: Category & { color: CategoryColorKey | null } = {
        id: newTempId(),
        userId: categories[0]?.userId ?? '',
        name,
        color,
        isDefault,
        ...nowStamps(),
      };
      const answer = await runOptimistic({
        ...createCategorySteps(store, temporary, defaultCategoryId(categories), () =>
          showError(categoryMessages.createdNotDefault),
        ),
        errorMessage: categoryMessages.create,
        showError,
        refetchOnFailure: refetchCategories,
      });
      return answer?.category ?? null;
    },
    [categories, store, showError, refetchCategories],
  );

  const commitDelete = useCallback(
    async (id: string) => {
      const category = savedCategory(id);
      if (!category) return;
      const steps = deleteCategorySteps(store, category);
      steps.apply();
      try {
        await steps.request();
      } catch (error) {
        if (isUnanswered(error)) {
          showError(OUTCOME_UNKNOWN_MESSAGE);
          reloadWhenBackendAnswers(refetchCategories);
          return;
        }
        steps.revert();
        showError(deleteCategoryFailureText(error));
        void refetchCategories();
      }
    },
    [savedCategory, store, showError, refetchCategories],
  );

  const commitDefault = useCallback(
    async (id: string, flag: boolean) => {
      if (!savedCategory(id)) return;
      const previous = defaultCategoryId(categories);
      if ((flag ? id : null) === previous) return;
      await runOptimistic({
        ...setDefaultCategorySteps(store, id, flag, previous),
        errorMessage: categoryMessages.setDefault,
        showError,
        refetchOnFailure: refetchCategories,
      });
    },
    [savedCategory, categories, store, showError, refetchCategories],
  );

  const renameSteps = useCallback(
    (id: string, name: string) => {
      const category = categories.find((candidate) => candidate.id === id);
      return renameCategorySteps(store, { id, name: category?.name ?? name }, currentTasks(), name);
    },
    [categories, currentTasks, store],
  );

  const commitRename = useCallback(
    async (id: string, rawName: string) => {
      const category = savedCategory(id);
      const name = rawName.trim();
      if (!category || !name || name === category.name) return;
      await runOptimistic({
        ...renameSteps(id, name),
        errorMessage: categoryMessages.rename,
        showError,
        refetchOnFailure: refetchCategories,
      });
    },
    [savedCategory, renameSteps, showError, refetchCategories],
  );

  return useMemo(
    () => ({ commitColor, commitCreate, commitDelete, commitDefault, commitRename, renameSteps }),
    [commitColor, commitCreate, commitDelete, commitDefault, commitRename, renameSteps],
  );
}
