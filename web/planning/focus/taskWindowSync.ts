// The active-task record that the running calendar event makes of the stored one.
import type { ActiveTaskData } from './activeTask';
import type { CurrentEventInfo } from './currentEvent';

const MINUTE_MS = 60_000;

/**
 * The same task keeps its own timer, pause and completion; another task gets the calendar
 * block's timer. No status is written for another task, which reads as still to do.
 */
export function syncedActiveTask(stored: ActiveTaskData | null, current: CurrentEventInfo): ActiveTaskData {
  const { event } = current;
  const shown = {
    id: event.id,
    title: event.title,
    progress: current.progress,
    event_type: event.type,
    category_id: event.categoryId ?? null,
    category_color: event.categoryColor ?? null,
  };
  if (stored?.id === event.id) return { ...stored, ...shown };
  const totalDuration = Math.round((event.end.getTime() - event.start.getTime()) / MINUTE_MS);
  return {
    ...shown,
    time_remaining: current.timeRemaining,
    start_time: event.start.toISOString(),
    end_time: event.end.toISOString(),
    total_duration: totalDuration,
    paused: false,
    remaining_ms: totalDuration * MINUTE_MS,
  };
}
