// The changes the day list sends: each shows in the store at once, goes to the backend, and is
// undone with a toast and a reload of the tasks when it fails.
import { useMemo } from 'react';
import { useToast } from '../../shell/toast';
import { useCalendarDataNow } from '../data/CalendarDataProvider';
import { runOptimistic } from '../data/optimistic';
import type { Task, TaskSchedule } from '../data/records';
import { attachScheduleSteps } from '../changes/attachSchedule';
import { changeTaskCategorySteps } from '../changes/changeTaskCategory';
import { createScheduledTaskSteps } from '../changes/createScheduledTask';
import { moveTaskScheduleSteps } from '../changes/moveTaskSchedule';
import { renameTaskSteps } from '../changes/renameTask';
import { useLatest } from '../../shell/kit/useLatest';

export const dayListMessages = {
  rename: 'Não foi possível renomear a tarefa.',
  category: 'Não foi possível mudar a categoria da tarefa.',
  time: 'Não foi possível mudar o horário da tarefa.',
  create: 'Não foi possível criar a tarefa.',
  fit: 'Não foi possível encaixar a tarefa.',
  schedule: 'Não foi possível agendar a tarefa.',
  move: 'Não foi possível mover a tarefa.',
} as const;

export interface DayListChanges {
  rename: (task: Task, title: string) => Promise<unknown>;
  changeCategory: (task: Task, name: string, categoryId: string | null) => Promise<unknown>;
  /** Moves the task's schedule to new dates (a typed time, a drop). */
  moveSchedule: (
    task: Task,
    schedule: TaskSchedule,
    start: Date,
    end: Date,
    errorMessage: string,
  ) => Promise<unknown>;
  /** Gives an unscheduled task a schedule (a fit, a drop from the task list). */
  attachSchedule: (task: Task, start: Date, end: Date, errorMessage: string) => Promise<unknown>;
  /** Creates the task and then its schedule; resolves with the backend's task id, or null. */
  createScheduledTask: (task: Task & { schedule: TaskSchedule }) => Promise<string | null>;
}

export function useDayListChanges(): DayListChanges {
  const store = useCalendarDataNow();
  const { showError } = useToast();
  // The mutators and reloads keep one identity; the ref keeps the whole value current anyway.
  const latest = useLatest({ store, showError });

  return useMemo(() => {
    const failure = () => ({
      showError: (message: string) => latest.current.showError(message),
      refetchOnFailure: () => latest.current.store.refetchTasks(),
    });
    const mutate = () => latest.current.store;

    return {
      rename: (task, title) =>
        runOptimistic({
          ...renameTaskSteps(mutate(), task.id, title, task.title),
          errorMessage: dayListMessages.rename,
          ...failure(),
        }),

      changeCategory: (task, name, categoryId) =>
        runOptimistic({
          ...changeTaskCategorySteps(
            mutate(),
            task.id,
            { group: name, categoryId },
            { group: task.group, categoryId: task.categoryId },
            'group',
          ),
          errorMessage: dayListMessages.category,
          ...failure(),
        }),

      moveSchedule: (task, schedule, start, end, errorMessage) =>
        runOptimistic({
          ...moveTaskScheduleSteps(mutate(), task, schedule, start, end),
          errorMessage,
          ...failure(),
        }),

      attachSchedule: (task, start, end, errorMessage) =>
        runOptimistic({ ...attachScheduleSteps(mutate(), task, start, end), errorMessage, ...failure() }),

      createScheduledTask: async (task) => {
        const created = await runOptimistic({
          ...createScheduledTaskSteps(mutate(), task),
          errorMessage: dayListMessages.create,
          ...failure(),
        });
        return created?.id ?? null;
      },
    };
  }, [latest]);
}
