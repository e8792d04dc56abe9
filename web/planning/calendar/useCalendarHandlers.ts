// What the main screen does for the week grid's moves, drops and menu actions: each change shows
// in the store at once, goes to the backend and is undone with a toast and a reload on failure.
import { useMemo } from 'react';
import { useUser } from '../../account/UserProvider';
import { useToast } from '../../shell/toast';
import { attachScheduleSteps } from '../changes/attachSchedule';
import { changeTaskCategorySteps } from '../changes/changeTaskCategory';
import type { ChangeSteps } from '../changes/changeSteps';
import { completeTaskSteps, completionMessages, type CompletionStatus } from '../changes/completeTask';
import { deleteEventSteps } from '../changes/deleteEvent';
import { deleteTaskSteps } from '../changes/deleteTask';
import { moveEventSteps } from '../changes/moveEvent';
import { moveTaskScheduleSteps } from '../changes/moveTaskSchedule';
import { renameTaskSteps } from '../changes/renameTask';
import { unscheduleTaskSteps } from '../changes/unscheduleTask';
import { useCalendarDataNow, type CalendarDataValue } from '../data/CalendarDataProvider';
import { runOptimistic } from '../data/optimistic';
import type { Task } from '../data/records';
import { isTempId } from '../data/tempIds';
import type { DraggingTask } from '../drag/TaskDragProvider';
import { startTask } from '../focus/startTask';
import type { CalendarEvent } from './calendarEvent';
import { findFreeSlot } from './findFreeSlot';
import type { CalendarEventList } from './useCalendarEvents';
import { useLatest } from '../../shell/kit/useLatest';

export const calendarMessages = {
  move: 'Não foi possível mover o evento.',
  moveDrop: 'Não foi possível mover o agendamento.',
  scheduleDrop: 'Não foi possível agendar a tarefa.',
  removeSchedule: 'Não foi possível remover o agendamento.',
  removeEvent: 'Não foi possível remover o evento.',
  removeTask: 'Não foi possível remover a tarefa.',
  complete: completionMessages.Completed,
  reopen: completionMessages.ToDo,
  rename: 'Não foi possível renomear o evento.',
  category: 'Não foi possível mudar a categoria.',
  reschedule: 'Não foi possível reagendar o evento.',
} as const;

const MIN_STORED_MINUTES = 5;
const MIN_RESCHEDULE_MINUTES = 15;

export interface CalendarHandlers {
  onEventUpdate: CalendarEventList['onEventUpdate'];
  onEventDragEnd: (id: string, event: CalendarEvent) => void;
  onUpdateEventTime: (event: CalendarEvent, start: Date, end: Date) => void;
  onTaskDropOnCalendar: (task: DraggingTask, start: Date, end: Date) => void;
  onRemoveEvent: (event: CalendarEvent) => void;
  onRemoveEventAndTask: (event: CalendarEvent) => void;
  onMarkAsCompleted: (event: CalendarEvent) => void;
  onToggleCompletion: (event: CalendarEvent) => void;
  onStartTask: (event: CalendarEvent) => void;
  /** Rejects when the rename failed, so the menu drops its pending title. */
  onUpdateEventTitle: (event: CalendarEvent, title: string) => Promise<void>;
  onChangeEventCategory: (event: CalendarEvent, name: string) => void;
  /** Resolves when the reschedule has finished, whatever its outcome. */
  onRescheduleEvent: (event: CalendarEvent, day: Date) => Promise<void>;
}

const lengthInMinutes = (start: Date, end: Date) => Math.round((end.getTime() - start.getTime()) / 60_000);

/** A task whose id or schedule id the backend has not given yet: nothing can be sent for it. */
const awaitsSave = (task: Task) => isTempId(task.id) || isTempId(task.schedule?.id);

export function useCalendarHandlers(calendar: CalendarEventList): CalendarHandlers {
  const store = useCalendarDataNow();
  const { user } = useUser();
  const { showError } = useToast();
  const latest = useLatest({ store, user, showError, calendar });

  return useMemo<CalendarHandlers>(() => {
    const now = () => latest.current;
    const taskOf = (id: string) => now().store.tasks.find((task) => task.id === id);
    const standaloneOf = (id: string) => now().store.schedulesWithoutTasks.find((event) => event.id === id);
    const run = <T>(
      steps: ChangeSteps<T>,
      errorMessage: string,
      reload: (store: CalendarDataValue) => Promise<void>,
    ) =>
      runOptimistic({
        ...steps,
        errorMessage,
        showError: (message) => now().showError(message),
        refetchOnFailure: () => reload(now().store),
      });
    const reloadTasks = (store: CalendarDataValue) => store.refetchTasks();
    const reloadEvents = (store: CalendarDataValue) => store.refetchSchedulesWithoutTasks();

    const moveEvent = (id: string, start: Date, end: Date) => {
      if (id.startsWith('google-')) return;
      const { store } = now();
      const task = taskOf(id);
      const standalone = task?.schedule ? undefined : standaloneOf(id);
      if ((task?.schedule && awaitsSave(task)) || (standalone && isTempId(standalone.id))) {
        // Nothing can be sent yet: the block goes back to its stored times.
        now().calendar.restoreEvent(id);
        return;
      }
      if (task?.schedule) {
        const length = Math.max(MIN_STORED_MINUTES, lengthInMinutes(start, end));
        void run(
          moveTaskScheduleSteps(store, task, task.schedule, start, end, length),
          calendarMessages.move,
          reloadTasks,
        );
      } else if (standalone) {
        void run(moveEventSteps(store, standalone, start, end), calendarMessages.move, reloadEvents);
      }
    };

    const setStatus = (task: Task, status: CompletionStatus) =>
      void run(completeTaskSteps(now().store, task, status), completionMessages[status], reloadTasks);

    const savedTask = (id: string) => {
      const task = taskOf(id);
      return task && !awaitsSave(task) ? task : undefined;
    };
    // Completing and reopening send only the task's id, so a schedule still being saved does not
    // hold them back.
    const taskWithSavedId = (id: string) => {
      const task = taskOf(id);
      return task && !isTempId(task.id) ? task : undefined;
    };

    return {
      onEventUpdate: (id, patch) => now().calendar.onEventUpdate(id, patch),

      onEventDragEnd: (id, event) => moveEvent(id, event.start, event.end),

      onUpdateEventTime: (event, start, end) => moveEvent(event.id, start, end),

      onTaskDropOnCalendar: (dragged, start, end) => {
        if (isTempId(dragged.id) || isTempId(dragged.scheduleId)) return;
        const { store } = now();
        const task = taskOf(dragged.id);
        if (dragged.scheduleId) {
          if (!task?.schedule || awaitsSave(task)) return;
          void run(
            moveTaskScheduleSteps(store, task, task.schedule, start, end),
            calendarMessages.moveDrop,
            reloadTasks,
          );
          return;
        }
        void run(
          attachScheduleSteps(store, { id: dragged.id, categoryId: dragged.categoryId }, start, end),
          calendarMessages.scheduleDrop,
          reloadTasks,
        );
      },

      onRemoveEvent: (event) => {
        if (event.taskType !== undefined) {
          const task = savedTask(event.id);
          const schedule = task?.schedule;
          if (!task || !schedule) return;
          void run(
            unscheduleTaskSteps(now().store, task.id, schedule),
            calendarMessages.removeSchedule,
            reloadTasks,
          );
          return;
        }
        if (isTempId(event.id) || event.isGoogleEvent) return;
        void run(
          deleteEventSteps(now().store, event.id, standaloneOf(event.id)),
          calendarMessages.removeEvent,
          reloadEvents,
        );
      },

      onRemoveEventAndTask: (event) => {
        const task = savedTask(event.id);
        if (!task) return;
        void run(
          deleteTaskSteps(now().store, task, { scheduleFirst: true }),
          calendarMessages.removeTask,
          reloadTasks,
        );
      },

      onMarkAsCompleted: (event) => {
        const task = taskWithSavedId(event.id);
        if (task) setStatus(task, 'Completed');
      },

      onToggleCompletion: (event) => {
        const task = taskWithSavedId(event.id);
        if (!task) return;
        setStatus(task, task.status === 'Completed' ? 'ToDo' : 'Completed');
      },

      onStartTask: (event) => {
        if (isTempId(event.id)) return;
        void startTask(event, now().store.tasks);
      },

      onUpdateEventTitle: async (event, title) => {
        if (isTempId(event.id)) throw new Error('The task has not been saved yet');
        const previous = taskOf(event.id)?.title ?? event.title;
        const saved = await run(
          renameTaskSteps(now().store, event.id, title, previous),
          calendarMessages.rename,
          reloadTasks,
        );
        if (!saved) throw new Error(calendarMessages.rename);
      },

      onChangeEventCategory: (event, name) => {
        if (name === event.type || isTempId(event.id)) return;
        const task = taskOf(event.id);
        const previous = {
          group: task?.group ?? event.type,
          categoryId: task?.categoryId ?? event.categoryId ?? null,
        };
        const categoryId = now().store.categories.find((category) => category.name === name)?.id ?? null;
        void run(
          changeTaskCategorySteps(now().store, event.id, { group: name, categoryId }, previous, 'group'),
          calendarMessages.category,
          reloadTasks,
        );
      },

      onRescheduleEvent: async (event, day) => {
        const { store, user, calendar } = now();
        const task = taskOf(event.id);
        const standalone = task ? undefined : standaloneOf(event.id);
        if (!task?.schedule && !standalone) {
          console.warn('Reschedule: no scheduleId found for event', event.id);
          return;
        }
        if ((task && awaitsSave(task)) || (standalone && isTempId(standalone.id))) return;
        const minutes = Math.max(MIN_RESCHEDULE_MINUTES, lengthInMinutes(event.start, event.end));
        const dayWindow = { startTime: user?.startTime, endTime: user?.endTime };
        const slot = findFreeSlot(day, minutes, calendar.events, dayWindow, event.id);
        if (task?.schedule) {
          await run(
            moveTaskScheduleSteps(store, task, task.schedule, slot.start, slot.end),
            calendarMessages.reschedule,
            reloadTasks,
          );
        } else if (standalone) {
          await run(
            moveEventSteps(store, standalone, slot.start, slot.end),
            calendarMessages.reschedule,
            reloadEvents,
          );
        }
      },
    };
  }, [latest]);
}
