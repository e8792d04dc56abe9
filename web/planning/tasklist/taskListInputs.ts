// What the task list's actions read when they run: the panel's inputs as last rendered.
import type { RefObject } from 'react';
import type { UserProfile } from '../../account/userService';
import type { CalendarEvent } from '../calendar/calendarEvent';
import type { Category, Task, TaskStatus } from '../data/records';
import { isTempId } from '../data/tempIds';
import type { EventStatusUpdate } from './useTaskListListeners';

export interface TaskListInputs {
  allTasks: readonly Task[];
  events: readonly CalendarEvent[];
  categories: readonly Category[];
  selectedDate: Date;
  profile: UserProfile | null;
  onEventUpdate?: EventStatusUpdate;
  onTaskDelete?: (taskId: string) => void;
}

export type LatestInputs = RefObject<TaskListInputs>;

/** The panel's own maps, changed by the actions. */
export interface TaskListMaps {
  setQuickStatus: (taskId: string, status: TaskStatus) => void;
  setPendingTitle: (taskId: string, title: string | null) => void;
}

/** A task the backend knows, with a schedule it knows too (or none): only these can change. */
export function findSavedTask(inputs: TaskListInputs, taskId: string): Task | undefined {
  const task = inputs.allTasks.find((candidate) => candidate.id === taskId);
  if (!task || isTempId(task.id) || isTempId(task.schedule?.id)) return undefined;
  return task;
}
