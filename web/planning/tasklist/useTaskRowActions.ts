// What a task row does: rename, complete, reopen, delete, change its length and start the timer.
import { useMemo } from 'react';
import { useToast } from '../../shell/toast';
import { useCalendarActions } from '../data/CalendarDataProvider';
import { runOptimistic } from '../data/optimistic';
import type { TaskStatus, TaskType } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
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
  const { applyTaskPatch, applyScheduleOnTask, addTaskLocal, removeTaskLocal, refetchTasks } =
    useCalendarActions();
  const { showError } = useToast();

  return useMemo(() => {
    const setStatus = (row: TaskListRow, status: 'ToDo' | 'Completed') => {
      const inputs = latest.current;
      const task = findSavedTask(inputs, row.id);
      if (!task) return;
      const previousRowStatus: TaskStatus = row.status;
      const previous = { status: task.status, conclusionDate: task.conclusionDate ?? null };
      const quick = task.type === 'quick';
      const { onEventUpdate } = inputs;
      if (quick) maps.setQuickStatus(task.id, status);
      onEventUpdate?.(task.id, { status });
      void runOptimistic({
        apply: () =>
          applyTaskPatch(task.id, {
            status,
            conclusionDate: status === 'Completed' ? new Date().toISOString() : null,
          }),
        revert: () => {
          applyTaskPatch(task.id, previous);
          if (quick) maps.setQuickStatus(task.id, previousRowStatus);
          onEventUpdate?.(task.id, { status: previousRowStatus });
        },
        request: () => taskService.updateTaskStatus(task.id, status),
        errorMessage:
          status === 'Completed'
            ? 'Não foi possível concluir a tarefa.'
            : 'Não foi possível reabrir a tarefa.',
        showError,
        refetchOnFailure: refetchTasks,
      });
    };

    return {
      renameTask(taskId, typed) {
        const task = findSavedTask(latest.current, taskId);
        const title = typed.trim();
        if (!task || !title || title === task.title) return;
        const previous = task.title;
        maps.setPendingTitle(task.id, title);
        void runOptimistic({
          apply: () => applyTaskPatch(task.id, { title }),
          revert: () => {
            applyTaskPatch(task.id, { title: previous });
            maps.setPendingTitle(task.id, null);
          },
          request: () => taskService.updateTask(task.id, { title }),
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
          apply: () => removeTaskLocal(task.id),
          revert: () => addTaskLocal(task),
          request: () => taskService.deleteTask(task.id),
          errorMessage: 'Não foi possível excluir a tarefa.',
          showError,
          refetchOnFailure: refetchTasks,
        }).then(() => inputs.onTaskDelete?.(task.id));
      },

      changeDuration(taskId, minutes, type) {
        const task = findSavedTask(latest.current, taskId);
        if (!task) return;
        const previous = { estimate: task.estimate, type: task.type };
        const oldSchedule = task.schedule;
        const newSchedule = oldSchedule
          ? {
              ...oldSchedule,
              endDate: new Date(new Date(oldSchedule.startDate).getTime() + minutes * 60_000).toISOString(),
            }
          : null;
        void runOptimistic({
          apply: () => {
            applyTaskPatch(task.id, { estimate: minutes, type });
            if (newSchedule) applyScheduleOnTask(task.id, newSchedule);
          },
          revert: () => {
            applyTaskPatch(task.id, previous);
            if (oldSchedule) applyScheduleOnTask(task.id, oldSchedule);
          },
          request: async () => {
            await taskService.updateTask(task.id, { estimate: minutes, type });
            if (newSchedule) {
              await scheduleService.updateScheduleDates(newSchedule.id, {
                startDate: newSchedule.startDate,
                endDate: newSchedule.endDate,
              });
            }
          },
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
  }, [
    latest,
    maps,
    applyTaskPatch,
    applyScheduleOnTask,
    addTaskLocal,
    removeTaskLocal,
    refetchTasks,
    showError,
  ]);
}
