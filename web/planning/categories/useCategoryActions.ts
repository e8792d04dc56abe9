// Creating, renaming, recolouring, marking as default and deleting categories, wherever a
// category can be chosen. Every change shows in the store at once and is undone on failure.
import { useCallback, useMemo } from 'react';
import { useToast } from '../../shell/toast';
import { useCalendarActions, useCalendarCategories } from '../data/CalendarDataProvider';
import { categoryService } from '../data/categoryService';
import { httpStatusOf, isUnanswered } from '../data/failure';
import { OUTCOME_UNKNOWN_MESSAGE } from '../data/optimistic';
import { reloadWhenBackendAnswers } from '../data/reloadWhenAnswered';
import { runOptimistic } from '../data/optimistic';
import type { Category } from '../data/records';
import { isTempId, newTempId, nowStamps } from '../data/tempIds';
import { defaultCategoryId, findCategoryByName } from './categoryNames';
import type { CategoryColorKey } from './palette';

export const categoryMessages = {
  color: 'Não foi possível mudar a cor da categoria.',
  create: 'Não foi possível criar a categoria.',
  createdNotDefault: 'Categoria criada, mas não foi possível marcá-la como padrão.',
  rename: 'Não foi possível renomear a categoria.',
  setDefault: 'Não foi possível definir a categoria padrão.',
  deleteInUse: 'Essa categoria ainda está em uso por tarefas ou agendamentos.',
  delete: 'Não foi possível excluir a categoria.',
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
  /**
   * Shows the new name on the category and on the group of each of its tasks, and returns what
   * puts back each one's own previous value.
   */
  renameLocally: (id: string, name: string) => () => void;
}

export function useCategoryActions(): CategoryActions {
  const categories = useCalendarCategories();
  const {
    currentTasks,
    applyCategoryPatch,
    applyCategoryInsert,
    applyDefaultCategory,
    applyTaskPatch,
    removeCategoryLocal,
    replaceCategoryId,
    refetchCategories,
  } = useCalendarActions();
  const { showError } = useToast();

  // A category still waiting for its backend id cannot be changed on the backend yet.
  const savedCategory = useCallback(
    (id: string) => (isTempId(id) ? undefined : categories.find((category) => category.id === id)),
    [categories],
  );

  const commitColor = useCallback(
    async (id: string, key: CategoryColorKey, errorMessage: string = categoryMessages.color) => {
      const category = savedCategory(id);
      if (!category) return;
      const previous = category.color ?? null;
      if (previous === key) return;
      await runOptimistic({
        apply: () => applyCategoryPatch(id, { color: key }),
        revert: () => applyCategoryPatch(id, { color: previous }),
        request: () => categoryService.setCategoryColor(id, key),
        errorMessage,
        showError,
        refetchOnFailure: refetchCategories,
      });
    },
    [savedCategory, applyCategoryPatch, showError, refetchCategories],
  );

  const commitCreate = useCallback(
    async (rawName: string, color: CategoryColorKey | null, isDefault: boolean) => {
      const name = rawName.trim();
      if (!name) return null;
      const existing = findCategoryByName(categories, name);
      if (existing) return existing;
      const previousDefault = defaultCategoryId(categories);
      const temporary: Category = {
        id: newTempId(),
        userId: categories[0]?.userId ?? '',
        name,
        color,
        isDefault,
        ...nowStamps(),
      };
      const answer = await runOptimistic({
        apply: () => {
          applyCategoryInsert(temporary);
          if (isDefault) applyDefaultCategory(temporary.id);
        },
        revert: () => {
          removeCategoryLocal(temporary.id);
          if (isDefault) applyDefaultCategory(previousDefault);
        },
        request: async () => {
          const created = await categoryService.createCategory(name, color);
          if (!isDefault) return { category: created, marked: false };
          try {
            return { category: await categoryService.setDefault(created.id, true), marked: true };
          } catch {
            showError(categoryMessages.createdNotDefault);
            return { category: created, marked: false };
          }
        },
        onSuccess: ({ category, marked }) => {
          replaceCategoryId(temporary.id, category);
          if (isDefault) applyDefaultCategory(marked ? category.id : previousDefault);
        },
        errorMessage: categoryMessages.create,
        showError,
        refetchOnFailure: refetchCategories,
      });
      return answer?.category ?? null;
    },
    [
      categories,
      applyCategoryInsert,
      applyDefaultCategory,
      removeCategoryLocal,
      replaceCategoryId,
      showError,
      refetchCategories,
    ],
  );

  const commitDelete = useCallback(
    async (id: string) => {
      const category = savedCategory(id);
      if (!category) return;
      removeCategoryLocal(id);
      try {
        await categoryService.deleteCategory(id);
      } catch (error) {
        if (isUnanswered(error)) {
          showError(OUTCOME_UNKNOWN_MESSAGE);
          reloadWhenBackendAnswers(refetchCategories);
          return;
        }
        applyCategoryInsert(category);
        showError(httpStatusOf(error) === 409 ? categoryMessages.deleteInUse : categoryMessages.delete);
        void refetchCategories();
      }
    },
    [savedCategory, removeCategoryLocal, applyCategoryInsert, showError, refetchCategories],
  );

  const commitDefault = useCallback(
    async (id: string, flag: boolean) => {
      if (!savedCategory(id)) return;
      const previous = defaultCategoryId(categories);
      const wanted = flag ? id : null;
      if (wanted === previous) return;
      await runOptimistic({
        apply: () => applyDefaultCategory(wanted),
        revert: () => applyDefaultCategory(previous),
        request: () => categoryService.setDefault(id, flag),
        errorMessage: categoryMessages.setDefault,
        showError,
        refetchOnFailure: refetchCategories,
      });
    },
    [savedCategory, categories, applyDefaultCategory, showError, refetchCategories],
  );

  const renameLocally = useCallback(
    (id: string, name: string) => {
      const oldName = categories.find((category) => category.id === id)?.name;
      const renamed = currentTasks()
        .filter((task) => task.categoryId === id)
        .map((task) => ({ id: task.id, group: task.group }));
      applyCategoryPatch(id, { name });
      for (const task of renamed) applyTaskPatch(task.id, { group: name });
      return () => {
        if (oldName !== undefined) applyCategoryPatch(id, { name: oldName });
        for (const task of renamed) applyTaskPatch(task.id, { group: task.group });
      };
    },
    [categories, currentTasks, applyCategoryPatch, applyTaskPatch],
  );

  const commitRename = useCallback(
    async (id: string, rawName: string) => {
      const category = savedCategory(id);
      const name = rawName.trim();
      if (!category || !name || name === category.name) return;
      let revert = () => {};
      await runOptimistic({
        apply: () => {
          revert = renameLocally(id, name);
        },
        revert: () => revert(),
        request: () => categoryService.renameCategory(id, name),
        errorMessage: categoryMessages.rename,
        showError,
        refetchOnFailure: refetchCategories,
      });
    },
    [savedCategory, renameLocally, showError, refetchCategories],
  );

  return useMemo(
    () => ({ commitColor, commitCreate, commitDelete, commitDefault, commitRename, renameLocally }),
    [commitColor, commitCreate, commitDelete, commitDefault, commitRename, renameLocally],
  );
}
