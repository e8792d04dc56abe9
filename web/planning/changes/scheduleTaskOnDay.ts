// Puts an unscheduled task in the first free slot of a day, as long as its estimate (a quarter
// of an hour without one).
import { findFreeSlot, type DayWindow } from '../calendar/findFreeSlot';
import type { CalendarEvent } from '../calendar/calendarEvent';
import type { Schedule, Task } from '../data/records';
import { attachScheduleSteps } from './attachSchedule';
import type { ChangeSteps, ChangeStore } from './changeSteps';

const DEFAULT_SCHEDULE_MINUTES = 15;

export function scheduleTaskOnDaySteps(
  store: Pick<ChangeStore, 'applyScheduleOnTask'>,
  task: Pick<Task, 'id' | 'categoryId' | 'estimate'>,
  day: Date,
  events: readonly CalendarEvent[],
  dayWindow: DayWindow,
): ChangeSteps<Schedule> {
  const minutes = task.estimate ? task.estimate : DEFAULT_SCHEDULE_MINUTES;
  const slot = findFreeSlot(day, minutes, events, dayWindow);
  return attachScheduleSteps(store, task, slot.start, slot.end);
}
