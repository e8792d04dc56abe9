// The changes the day list sends: each shows in the store at once, goes to the backend, and is
// undone with a toast and a reload of the tasks when it fails.
import { useMemo } from 'react';
import { useToast } from '../../shell/toast';
import { useCalendarData } from '../data/CalendarDataProvider';
import { runOptimistic } from '../data/optimistic';
import type { Schedule, Task, TaskSchedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
import { newTempId, nowStamps } from '../data/tempIds';
import { useLatest } from './useLatest';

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

export function scheduleFromAnswer(answer: Schedule): TaskSchedule {
  return {
    id: answer.id,
    startDate: answer.startDate,
    endDate: answer.endDate,
    categoryId: answer.categoryId ?? null,
    createdAt: answer.createdAt,
    updatedAt: answer.updatedAt,
  };
}

export function useDayListChanges(): DayListChanges {
  const store = useCalendarData();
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
          apply: () => mutate().applyTaskPatch(task.id, { title }),
          revert: () => mutate().applyTaskPatch(task.id, { title: task.title }),
          request: () => taskService.updateTask(task.id, { title }),
          errorMessage: dayListMessages.rename,
          ...failure(),
        }),

      changeCategory: (task, name, categoryId) =>
        runOptimistic({
          apply: () => mutate().applyTaskPatch(task.id, { group: name, categoryId }),
          revert: () => mutate().applyTaskPatch(task.id, { group: task.group, categoryId: task.categoryId }),
          request: () => taskService.updateTask(task.id, { group: name }),
          errorMessage: dayListMessages.category,
          ...failure(),
        }),

      moveSchedule: (task, schedule, start, end, errorMessage) => {
        const moved = {
          ...schedule,
          startDate: start.toISOString(),
          endDate: end.toISOString(),
          updatedAt: new Date().toISOString(),
        };
        return runOptimistic({
          apply: () => mutate().applyScheduleOnTask(task.id, moved),
          revert: () => mutate().applyScheduleOnTask(task.id, schedule),
          request: () =>
            scheduleService.updateScheduleDates(schedule.id, {
              startDate: moved.startDate,
              endDate: moved.endDate,
            }),
          errorMessage,
          ...failure(),
        });
      },

      attachSchedule: (task, start, end, errorMessage) => {
        const temporary: TaskSchedule = {
          id: newTempId(),
          startDate: start.toISOString(),
          endDate: end.toISOString(),
          categoryId: task.categoryId ?? null,
          ...nowStamps(),
        };
        return runOptimistic({
          apply: () => mutate().applyScheduleOnTask(task.id, temporary),
          revert: () => mutate().applyScheduleOnTask(task.id, null),
          request: () =>
            scheduleService.createSchedule({
              taskId: task.id,
              startTime: temporary.startDate,
              endTime: temporary.endDate,
            }),
          onSuccess: (answer) => mutate().applyScheduleOnTask(task.id, scheduleFromAnswer(answer)),
          errorMessage,
          ...failure(),
        });
      },

      createScheduledTask: async (task) => {
        const created = await runOptimistic({
          apply: () => mutate().addTaskLocal(task),
          revert: () => mutate().removeTaskLocal(task.id),
          request: async () => {
            const [id] = await taskService.createTasks([
              {
                title: task.title,
                group: task.group,
                type: task.type,
                estimate: task.estimate,
                status: 'ToDo',
              },
            ]);
            if (!id) throw new Error('The backend answered no id for the created task');
            const schedule = await scheduleService.createSchedule({
              taskId: id,
              startTime: task.schedule.startDate,
              endTime: task.schedule.endDate,
            });
            return { id, schedule };
          },
          onSuccess: ({ id, schedule }) => {
            mutate().replaceTaskId(task.id, id);
            mutate().applyScheduleOnTask(id, scheduleFromAnswer(schedule));
          },
          errorMessage: dayListMessages.create,
          ...failure(),
        });
        return created?.id ?? null;
      },
    };
  }, [latest]);
}
