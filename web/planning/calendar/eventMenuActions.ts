// Which of the context menu's actions an event offers. A block still waiting for its backend id
// offers none of them until the id arrives; one whose task is saved but whose schedule is not yet
// offers only what needs the task's id alone.
import { isTempId } from '../data/tempIds';
import { isCanceledEvent, isCompletedTask, isTaskEvent } from './blockContents';
import type { CalendarEvent } from './calendarEvent';

export interface MenuActions {
  start: boolean;
  complete: boolean;
  rename: boolean;
  changeTime: boolean;
  changeCategory: boolean;
  reschedule: boolean;
  delete: boolean;
}

export interface MenuHandlersPresent {
  onStartTask: boolean;
  onMarkAsCompleted: boolean;
  onUpdateTitle: boolean;
  onUpdateTime: boolean;
  onChangeCategory: boolean;
  onReschedule: boolean;
  onRemoveEvent: boolean;
}

export function menuActions(event: CalendarEvent, present: MenuHandlersPresent): MenuActions {
  const task = isTaskEvent(event);
  const completed = isCompletedTask(event);
  const canceled = isCanceledEvent(event);
  const google = event.isGoogleEvent === true;
  const editableTask = task && !completed && !google;
  return {
    start: present.onStartTask && task && !completed && !canceled,
    complete: present.onMarkAsCompleted && task && !completed,
    rename: present.onUpdateTitle && editableTask,
    changeTime: present.onUpdateTime && editableTask,
    changeCategory: present.onChangeCategory && editableTask,
    reschedule: present.onReschedule && !google && !canceled && !completed,
    delete: present.onRemoveEvent && !google,
  };
}

/** A block whose id is still temporary: its actions are shown but inactive. */
export function isAwaitingSave(event: CalendarEvent): boolean {
  return isTempId(event.id);
}

/** A block whose schedule has no backend id yet: what needs that id is shown but inactive. */
export function isScheduleAwaitingSave(event: CalendarEvent): boolean {
  return isAwaitingSave(event) || event.scheduleAwaitingSave === true;
}
