// What a task row does: rename, complete, reopen, delete, change its length and start the timer.
import { useMemo } from 'react';
import { useToast } from '../../shell/toast';
import { useCalendarActions } from '../data/CalendarDataProvider';
import { runOptimistic } from '../data/optimistic';
import type { TaskStatus, TaskType } from '../data/records';
import { completeTaskSteps, completionMessages } from '../changes/completeTask';
import { deleteTaskSteps } from '../changes/deleteTask';
import { renameTaskSteps } from '../changes/renameTask';
import { resizeTaskSteps } from '../changes/resizeTask';
import { startTask } from '../focus/startTask';
import { findSavedTask, type LatestInputs, type TaskListMaps } from './taskListInputs';
import type { TaskListRow } from './taskListRows';

export interface TaskRowActions {
  renameTask: (taskId: string, typed: string) => void;
  toggleCompletion: (row: TaskListRow) => void;
  deleteTask: (taskId: string) => void;
  changeDuration: (taskId: string, minutes: number, type: TaskType) => void;
  startRow: (row: TaskListRow) => void;
}

export function useTaskRowActions(latest: LatestInputs, maps: TaskListMaps): TaskRowActions {
  const store = useCalendarActions();
  const { refetchTasks } = store;
  const { showError } = useToast();

  return useMemo(() => {
    const setStatus = (row: TaskListRow, status: 'ToDo' | 'Completed') => {
      const inputs = latest.current;
      const task = findSavedTask(inputs, row.id);
      if (!task) return;
      const previousRowStatus: TaskStatus = row.status;
      const steps = completeTaskSteps(store, task, status);
      const quick = task.type === 'quick';
      const { onEventUpdate } = inputs;
      if (quick) maps.setQuickStatus(task.id, status);
      onEventUpdate?.(task.id, { status });
      void runOptimistic({
        ...steps,
        revert: () => {
          steps.revert();
          if (quick) maps.setQuickStatus(task.id, previousRowStatus);
          onEventUpdate?.(task.id, { status: previousRowStatus });
        },
        errorMessage: completionMessages[status],
        showError,
        refetchOnFailure: refetchTasks,
      });
    };

    return {
      renameTask(taskId, typed) {
        const task = findSavedTask(latest.current, taskId);
        const title = typed.trim();
        if (!task || !title || title === task.title) return;
        maps.setPendingTitle(task.id, title);
        const steps = renameTaskSteps(store, task.id, title, task.title);
        void runOptimistic({
          ...steps,
          revert: () => {
            steps.revert();
            maps.setPendingTitle(task.id, null);
          },
          errorMessage: 'Não foi possível renomear a tarefa.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },

      toggleCompletion(row) {
        setStatus(row, row.status === 'Completed' ? 'ToDo' : 'Completed');
      },

      deleteTask(taskId) {
        const inputs = latest.current;
        const task = findSavedTask(inputs, taskId);
        if (!task) return;
        void runOptimistic({
          ...deleteTaskSteps(store, task, { scheduleFirst: false }),
          errorMessage: 'Não foi possível excluir a tarefa.',
          showError,
          refetchOnFailure: refetchTasks,
        }).then(() => inputs.onTaskDelete?.(task.id));
      },

      changeDuration(taskId, minutes, type) {
        const task = findSavedTask(latest.current, taskId);
        if (!task) return;
        void runOptimistic({
          ...resizeTaskSteps(store, task, minutes, type),
          errorMessage: 'Não foi possível atualizar a duração.',
          showError,
          refetchOnFailure: refetchTasks,
        });
      },

      startRow(row) {
        const inputs = latest.current;
        if (!findSavedTask(inputs, row.id)) return;
        const color = inputs.categories.find((category) => category.id === row.categoryId)?.color ?? null;
        void startTask({ ...row, categoryColor: color }, inputs.allTasks);
      },
    };
  }, [latest, maps, store, refetchTasks, showError]);
}
