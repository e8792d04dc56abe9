// The task list's changes beyond a row's own: creating a task, moving tasks between categories,
// recolouring, marking the default and renaming categories, scheduling and unscheduling.
import { useMemo } from 'react';
import { summarizeFailure } from '../../account/requestLog';
import { useToast } from '../../shell/toast';
import { findCategoryByName } from '../categories/categoryNames';
import type { CategoryColorKey } from '../categories/palette';
import { useCategoryActions } from '../categories/useCategoryActions';
import { useCalendarActions } from '../data/CalendarDataProvider';
import { changeTaskCategorySteps } from '../changes/changeTaskCategory';
import { createTaskSteps } from '../changes/createTask';
import { scheduleTaskOnDaySteps } from '../changes/scheduleTaskOnDay';
import { unscheduleTaskSteps } from '../changes/unscheduleTask';
import { categoryService } from '../data/categoryService';
import { httpStatusOf, isUnanswered } from '../data/failure';
import { OUTCOME_UNKNOWN_MESSAGE, runOptimistic } from '../data/optimistic';
import { reloadWhenBackendAnswers } from '../data/reloadWhenAnswered';
import type { Task } from '../data/records';
import { isTempId, newTempId, nowStamps } from '../data/tempIds';
import type { DraggingTask } from '../drag/TaskDragProvider';
import { findSavedTask, type LatestInputs } from './taskListInputs';
import { useLatest } from '../../shell/kit/useLatest';
import type { TypedTask } from './useTaskListUi';

export const renameConflictMessage = 'Já existe uma categoria com esse nome.';
export const renameFailureMessage = 'Não foi possível renomear a categoria.';

export interface TaskListChanges {
  createTask: (categoryName: string, typed: TypedTask) => void;
  moveTaskToCategoryName: (taskId: string, name: string) => void;
  setCategoryColor: (categoryId: string, key: CategoryColorKey) => void;
  setDefaultCategory: (categoryId: string, flag: boolean) => void;
  deleteCategory: (categoryId: string) => void;
  /** Resolves with the error text to show, or null when renamed (or nothing to do). */
  renameCategory: (categoryId: string, typed: string) => Promise<string | null>;
  scheduleTaskOnDay: (taskId: string, day?: Date) => void;
  /** A group accepts a drop of the dragged task onto its category. */
  acceptsCategoryDrop: (dragging: DraggingTask | null, categoryId: string | null) => boolean;
  moveTaskToCategory: (dragging: DraggingTask, categoryId: string) => void;
  acceptsBacklogDrop: (dragging: DraggingTask | null) => boolean;
  unscheduleTask: (dragging: DraggingTask) => void;
}

export function useTaskListChanges(latest: LatestInputs): TaskListChanges {
  const {
    addTaskLocal,
    removeTaskLocal,
    replaceTaskId,
    applyTaskPatch,
    applyScheduleOnTask,
    applyCategoryInsert,
    refetchTasks,
    refetchCategories,
  } = useCalendarActions();
  const { showError } = useToast();
  const { commitColor, commitDefault, commitDelete, renameSteps } = useCategoryActions();
  // The category actions change with the store; the changes below read the current ones.
  const categoryActions = useLatest({ commitColor, commitDefault, commitDelete, renameSteps });

  return useMemo(() => {
    const store = { addTaskLocal, removeTaskLocal, replaceTaskId, applyTaskPatch, applyScheduleOnTask };
    const savedUnscheduled = (taskId: string) => {
      const task = findSavedTask(latest.current, taskId);
      return task && !task.schedule ? task : undefined;
    };

    return {
      createTask(categoryName, typed) {
        const title = typed.name.trim();
        if (!title) return;
        const { categories, profile } = latest.current;
        const task: Task = {
          id: newTempId(),
          userId: profile?.id ?? '',
          title,
          group: categoryName,
          categoryId: categories.find((category) => category.name === categoryName)?.id ?? null,
          type: typed.type,
          estimate: typed.estimate,
          status: 'ToDo',
          comment: null,
          conclusionDate: null,
          ...nowStamps(),
          schedule: null,
        };
        void runOptimistic({
          ...createTaskSteps(store, task),
          errorMessage: 'Não foi possível criar a tarefa.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },

      moveTaskToCategoryName(taskId, typedName) {
        const task = findSavedTask(latest.current, taskId);
        const trimmed = typedName.trim();
        if (!task || !trimmed) return;
        // A name the user already has in another letter case is that category, not a new one.
        const existing = findCategoryByName(latest.current.categories, trimmed);
        const name = existing?.name ?? trimmed;
        if (!existing) {
          void categoryService
            .createCategory(name)
            .then((created) => {
              // The moved task takes the category as soon as it exists, unless it went elsewhere.
              applyCategoryInsert(created);
              const moved = latest.current.allTasks.find((candidate) => candidate.id === task.id);
              if (moved && moved.group === name && moved.categoryId === null) {
                applyTaskPatch(task.id, { categoryId: created.id });
              }
            })
            .catch(() => undefined)
            .then(refetchCategories);
        }
        if (name === task.group && (existing?.id ?? null) === task.categoryId) return;
        void runOptimistic({
          ...changeTaskCategorySteps(
            store,
            task.id,
            { group: name, categoryId: existing?.id ?? null },
            { group: task.group, categoryId: task.categoryId },
            'group',
          ),
          errorMessage: 'Não foi possível mudar a categoria da tarefa.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },

      setCategoryColor(categoryId, key) {
        void categoryActions.current.commitColor(categoryId, key, 'Não foi possível alterar a cor.');
      },

      setDefaultCategory(categoryId, flag) {
        void categoryActions.current.commitDefault(categoryId, flag);
      },

      deleteCategory(categoryId) {
        void categoryActions.current.commitDelete(categoryId);
      },

      async renameCategory(categoryId, typed) {
        const category = latest.current.categories.find((candidate) => candidate.id === categoryId);
        const name = typed.trim();
        if (!category || isTempId(categoryId) || !name || name === category.name) return null;
        const steps = categoryActions.current.renameSteps(categoryId, name);
        steps.apply();
        try {
          await steps.request();
          return null;
        } catch (error) {
          if (isUnanswered(error)) {
            reloadWhenBackendAnswers(() => Promise.all([refetchCategories(), refetchTasks()]));
            return OUTCOME_UNKNOWN_MESSAGE;
          }
          steps.revert();
          void refetchCategories();
          void refetchTasks();
          if (httpStatusOf(error) === 409) return renameConflictMessage;
          console.error('Error renaming category:', summarizeFailure(error));
          return renameFailureMessage;
        }
      },

      scheduleTaskOnDay(taskId, day) {
        const inputs = latest.current;
        const task = savedUnscheduled(taskId);
        if (!task) return;
        void runOptimistic({
          ...scheduleTaskOnDaySteps(store, task, day ?? inputs.selectedDate, inputs.events, {
            startTime: inputs.profile?.startTime,
            endTime: inputs.profile?.endTime,
          }),
          errorMessage: 'Não foi possível agendar a tarefa.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },

      acceptsCategoryDrop(dragging, categoryId) {
        return (
          dragging !== null &&
          categoryId !== null &&
          !isTempId(categoryId) &&
          dragging.scheduleId === null &&
          dragging.categoryId !== categoryId &&
          !isTempId(dragging.id)
        );
      },

      moveTaskToCategory(dragging, categoryId) {
        const task = savedUnscheduled(dragging.id);
        const target = latest.current.categories.find((category) => category.id === categoryId);
        if (!task || !target || task.categoryId === categoryId) return;
        void runOptimistic({
          ...changeTaskCategorySteps(
            store,
            task.id,
            { categoryId, group: target.name },
            { categoryId: task.categoryId ?? null, group: task.group },
            'categoryId',
          ),
          errorMessage: 'Não foi possível mover a tarefa de categoria.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },

      acceptsBacklogDrop(dragging) {
        return dragging !== null && dragging.scheduleId !== null && !isTempId(dragging.scheduleId);
      },

      unscheduleTask(dragging) {
        const scheduleId = dragging.scheduleId;
        // Only a task's own block goes back to the backlog; anything else could not be put back.
        const task = findSavedTask(latest.current, dragging.id);
        if (!scheduleId || isTempId(scheduleId) || !task?.schedule) return;
        void runOptimistic({
          ...unscheduleTaskSteps(store, task.id, task.schedule, scheduleId),
          errorMessage: 'Não foi possível remover o agendamento.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },
    };
  }, [
    latest,
    categoryActions,
    addTaskLocal,
    removeTaskLocal,
    replaceTaskId,
    applyTaskPatch,
    applyScheduleOnTask,
    applyCategoryInsert,
    refetchTasks,
    refetchCategories,
    showError,
  ]);
}
