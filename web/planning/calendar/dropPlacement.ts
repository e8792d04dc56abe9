// Where a task dragged onto the grid lands: its scheduled length when it has a schedule, else
// its estimate.
import type { DraggingTask } from '../drag/TaskDragProvider';
import { atMinutes } from './days';

export function dropTimes(
  task: DraggingTask,
  day: Date,
  hour: number,
  minute: number,
): { start: Date; end: Date } {
  const start = atMinutes(day, hour * 60 + minute);
  const lengthMs =
    task.scheduleId && task.scheduleDurationMs !== null
      ? task.scheduleDurationMs
      : task.estimateMinutes * 60_000;
  return { start, end: new Date(start.getTime() + lengthMs) };
}
