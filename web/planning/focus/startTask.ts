// Starts the focus timer for an event or a task row: works out the countdown, writes the
// active-task record, tells the focus window and shows it.
import { eventService } from '../../shell/events/eventService';
import { checkStorageKeeps } from '../../shell/storageCheck';
import type { Task } from '../data/records';
import { taskWindowService } from '../taskWindowService';
import { writeActiveTask, type ActiveTaskData } from './activeTask';

export interface StartableItem {
  id: string;
  title: string;
  start: Date;
  end: Date;
  type: string;
  categoryId?: string | null;
  categoryColor?: string | null;
}

const DEFAULT_MINUTES = 15;

function countdown(item: StartableItem, task: Task | undefined, now: number) {
  const start = item.start.getTime();
  const end = item.end.getTime();
  if (task?.schedule && start <= now && now <= end) {
    return {
      minutesLeft: Math.max(0, Math.ceil((end - now) / 60_000)),
      end,
      total: Math.ceil((end - start) / 60_000),
    };
  }
  const length = task?.estimate ? task.estimate : DEFAULT_MINUTES;
  return { minutesLeft: length, end: now + length * 60_000, total: length };
}

export async function startTask(item: StartableItem, tasks: readonly Task[]): Promise<void> {
  try {
    const task = tasks.find((candidate) => candidate.id === item.id);
    const now = Date.now();
    const { minutesLeft, end, total } = countdown(item, task, now);
    const eventType = item.type || 'Geral';
    const record: ActiveTaskData = {
      id: item.id,
      title: item.title,
      time_remaining: minutesLeft,
      progress: 0,
      event_type: eventType,
      category_id: item.categoryId ?? null,
      category_color: item.categoryColor ?? null,
      start_time: new Date(now).toISOString(),
      end_time: new Date(end).toISOString(),
      total_duration: total,
      paused: false,
      remaining_ms: minutesLeft * 60_000,
      status: 'ToDo',
    };
    // The focus window hears the record with the change, so the start reaches it even where the
    // storage cannot keep it; the main window then tells the user so.
    writeActiveTask(record);
    checkStorageKeeps();
    await eventService.emitActiveTaskChanged(record);
    await taskWindowService.openTaskWindow({
      taskTitle: item.title,
      timeRemaining: minutesLeft,
      progress: 0,
      eventType,
    });
  } catch (error) {
    console.error('Error opening task window:', error);
  }
}
