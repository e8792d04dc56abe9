// Where a task dropped between the rows of a period lands: after the row before it, or, when it
// moves earlier, ending where the row after it starts; inside the period's time window.
import type { CalendarEvent } from '../calendar/calendarEvent';
import { parseClock } from '../calendar/clock';
import { atMinutes, sameDay } from '../calendar/days';
import type { DayWindow } from '../calendar/findFreeSlot';
import { isTempId } from '../data/tempIds';
import type { DraggingTask } from '../drag/TaskDragProvider';
import { groupByPeriod, periodWindow, type PeriodKey } from './periods';

export interface DayListDropTarget {
  /** The visible day, as its local date YYYY-MM-DD. */
  dayIso: string;
  period: PeriodKey;
  /** 0 before the first row, n after the n-th. */
  index: number;
}

export interface DayListDropInput {
  target: DayListDropTarget;
  /** The target day at 00:00. */
  day: Date;
  events: readonly CalendarEvent[];
  /** The row dragged inside the list, when the drag began there. */
  internalDragId: string | null;
  sharedTask: DraggingTask | null;
  /** The store's schedule of the dragged task, or null. */
  storedSchedule: { id: string; startDate: string; endDate: string } | null;
  dayWindow: DayWindow;
}

export type DayListDrop =
  | { kind: 'none' }
  | { kind: 'schedule'; taskId: string; start: Date; end: Date }
  | { kind: 'move'; taskId: string; scheduleId: string; start: Date; end: Date };

const NOTHING: DayListDrop = { kind: 'none' };
const DEFAULT_ESTIMATE_MINUTES = 30;

export function computeDayListDrop(input: DayListDropInput): DayListDrop {
  const { target, day, events, internalDragId, sharedTask, storedSchedule } = input;
  const draggedId = internalDragId ?? sharedTask?.id ?? null;
  // A task still waiting for its backend id cannot be scheduled or moved yet.
  if (!draggedId || isTempId(draggedId)) return NOTHING;

  const window = periodWindow(target.period, input.dayWindow);
  if (!window) return NOTHING;
  const windowStart = atMinutes(day, parseClock(window.startTime) ?? 0).getTime();
  const windowEnd = atMinutes(day, parseClock(window.endTime) ?? 1_440).getTime();

  const periodEvents = groupByPeriod(events.filter((event) => sameDay(event.start, day)))[target.period];
  const draggedIndex = periodEvents.findIndex((event) => event.id === draggedId);
  const index = draggedIndex >= 0 && draggedIndex < target.index ? target.index - 1 : target.index;
  const others = periodEvents.filter((event) => event.id !== draggedId);
  const previous = index > 0 ? others[index - 1] : undefined;
  const next = others[index];

  const draggedEvent = internalDragId ? events.find((event) => event.id === internalDragId) : undefined;
  if (internalDragId && !draggedEvent) return NOTHING;

  let lengthMs: number;
  let oldStart: number;
  if (draggedEvent) {
    lengthMs = draggedEvent.end.getTime() - draggedEvent.start.getTime();
    oldStart = draggedEvent.start.getTime();
  } else {
    lengthMs =
      sharedTask?.scheduleDurationMs ?? (sharedTask?.estimateMinutes ?? DEFAULT_ESTIMATE_MINUTES) * 60_000;
    // Without an old place the task counts as moving later, like a new one.
    oldStart =
      sharedTask?.scheduleId && storedSchedule
        ? new Date(storedSchedule.startDate).getTime()
        : Number.NEGATIVE_INFINITY;
  }

  let start: number;
  if (others.length === 0) {
    start = windowStart;
  } else {
    const anchor =
      previous && next
        ? (previous.end.getTime() + next.start.getTime()) / 2
        : (previous?.end.getTime() ?? next?.start.getTime() ?? windowStart);
    start =
      anchor >= oldStart
        ? (previous?.end.getTime() ?? windowStart)
        : (next?.start.getTime() ?? windowEnd) - lengthMs;
  }

  let startDate = new Date(start);
  if (!sameDay(startDate, day)) {
    // A long task placed before an early row would start the day before: keep it on the target day.
    startDate = atMinutes(day, startDate.getHours() * 60 + startDate.getMinutes());
  }
  const endDate = new Date(startDate.getTime() + lengthMs);

  if (!internalDragId && sharedTask && !sharedTask.scheduleId) {
    return { kind: 'schedule', taskId: draggedId, start: startDate, end: endDate };
  }
  if (startDate.getTime() === oldStart) return NOTHING;
  const scheduleId = sharedTask?.scheduleId ?? storedSchedule?.id ?? null;
  if (!scheduleId || isTempId(scheduleId)) return NOTHING;
  return { kind: 'move', taskId: draggedId, scheduleId, start: startDate, end: endDate };
}
