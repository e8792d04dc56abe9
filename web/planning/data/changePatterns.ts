// The store-and-request steps of the common changes to tasks and their schedules, for the views
// to hand to the optimistic runner with their own error text and reload.
import type { CalendarDataValue } from './CalendarDataProvider';
import type { OptimisticUpdate } from './optimistic';
import type { Schedule, Task, TaskSchedule } from './records';
import { scheduleService } from './scheduleService';
import { taskService } from './taskService';
import { newTempId, nowStamps } from './tempIds';

export type ChangeSteps<T> = Pick<OptimisticUpdate<T>, 'apply' | 'revert' | 'request' | 'onSuccess'>;

type Store = Pick<
  CalendarDataValue,
  | 'applyScheduleOnTask'
  | 'applyTaskPatch'
  | 'applyStandaloneSchedulePatch'
  | 'addTaskLocal'
  | 'removeTaskLocal'
  | 'replaceTaskId'
>;

/** The task's own block as the store keeps it, from the schedule the backend answered. */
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

/** New dates for a task's schedule; with `estimate`, the task's estimate changes in the same step. */
export function moveTaskScheduleSteps(
  store: Store,
  task: Pick<Task, 'id' | 'estimate'>,
  schedule: TaskSchedule,
  start: Date,
  end: Date,
  estimate?: number,
): ChangeSteps<void> {
  const moved = { ...schedule, startDate: start.toISOString(), endDate: end.toISOString() };
  const changesEstimate = estimate !== undefined && estimate !== task.estimate;
  return {
    apply: () => {
      store.applyScheduleOnTask(task.id, moved);
      if (changesEstimate) store.applyTaskPatch(task.id, { estimate });
    },
    revert: () => {
      store.applyScheduleOnTask(task.id, schedule);
      if (changesEstimate) store.applyTaskPatch(task.id, { estimate: task.estimate });
    },
    request: async () => {
      await scheduleService.updateScheduleDates(schedule.id, {
        startDate: moved.startDate,
        endDate: moved.endDate,
      });
      if (changesEstimate) await taskService.updateTask(task.id, { estimate });
    },
  };
}

/** New dates for a free-standing event. */
export function moveStandaloneSteps(
  store: Store,
  event: Pick<Schedule, 'id' | 'startDate' | 'endDate'>,
  start: Date,
  end: Date,
): ChangeSteps<void> {
  const dates = { startDate: start.toISOString(), endDate: end.toISOString() };
  return {
    apply: () => store.applyStandaloneSchedulePatch(event.id, dates),
    revert: () =>
      store.applyStandaloneSchedulePatch(event.id, { startDate: event.startDate, endDate: event.endDate }),
    request: () => scheduleService.updateScheduleDates(event.id, dates),
  };
}

/** A schedule for a task that has none: a temporary one first, the backend's when it answers. */
export function attachScheduleSteps(
  store: Pick<Store, 'applyScheduleOnTask'>,
  task: { id: string; categoryId: string | null },
  start: Date,
  end: Date,
): ChangeSteps<Schedule> {
  const temporary: TaskSchedule = {
    id: newTempId(),
    startDate: start.toISOString(),
    endDate: end.toISOString(),
    categoryId: task.categoryId ?? null,
    ...nowStamps(),
  };
  return {
    apply: () => store.applyScheduleOnTask(task.id, temporary),
    revert: () => store.applyScheduleOnTask(task.id, null),
    request: () =>
      scheduleService.createSchedule({
        taskId: task.id,
        startTime: temporary.startDate,
        endTime: temporary.endDate,
      }),
    onSuccess: (answer) => store.applyScheduleOnTask(task.id, scheduleFromAnswer(answer)),
  };
}

/** A task made on the page with its schedule: the task is created first, then its schedule. */
export function createScheduledTaskSteps(
  store: Store,
  task: Task & { schedule: TaskSchedule },
): ChangeSteps<{ id: string; schedule: Schedule }> {
  return {
    apply: () => store.addTaskLocal(task),
    revert: () => store.removeTaskLocal(task.id),
    request: async () => {
      const [id] = await taskService.createTasks([
        { title: task.title, group: task.group, type: task.type, estimate: task.estimate, status: 'ToDo' },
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
      store.replaceTaskId(task.id, id);
      store.applyScheduleOnTask(id, scheduleFromAnswer(schedule));
    },
  };
}
