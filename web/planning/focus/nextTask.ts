// After a task is completed in the focus window: the next task scheduled for later today, and
// the record that starts its countdown.
import { z } from 'zod';
import { addDays, startOfDay } from '../calendar/days';
import type { Schedule } from '../data/records';
import type { ActiveTaskData } from './activeTask';

export interface NextTaskInfo {
  id: string;
  title: string;
  startDate: string;
  endDate: string;
  /** Whole minutes until it starts, at least 0. */
  timeUntilStart: number;
}

const MINUTE_MS = 60_000;

// Only what the search reads; a task the backend sent in another shape is passed over.
const candidateSchema = z.object({
  id: z.string(),
  title: z.string(),
  status: z.string(),
  completed: z.boolean().optional(),
  schedule: z.object({ startDate: z.string(), endDate: z.string() }).nullable().optional(),
});

/** The task with the earliest start from now until midnight, other than the one just completed. */
export function findNextTask(tasks: readonly unknown[], completedId: string, now: Date): NextTaskInfo | null {
  const from = now.getTime();
  // The next calendar midnight, not 24 hours on: a daylight-saving day has 23 or 25.
  const until = addDays(startOfDay(now), 1).getTime();
  let best: { info: NextTaskInfo; start: number } | null = null;
  for (const raw of tasks) {
    const parsed = candidateSchema.safeParse(raw);
    if (!parsed.success) continue;
    const task = parsed.data;
    if (!task.schedule || task.id === completedId) continue;
    if (task.status === 'Completed' || task.completed === true) continue;
    const start = Date.parse(task.schedule.startDate);
    if (!(start >= from && start < until)) continue;
    if (best && best.start <= start) continue;
    best = {
      start,
      info: {
        id: task.id,
        title: task.title,
        startDate: task.schedule.startDate,
        endDate: task.schedule.endDate,
        timeUntilStart: Math.max(0, Math.ceil((start - from) / MINUTE_MS)),
      },
    };
  }
  return best?.info ?? null;
}

function countdown(start: number, end: number, now: number) {
  if (start <= now && now <= end) {
    return {
      minutesLeft: Math.max(0, Math.ceil((end - now) / MINUTE_MS)),
      end,
      total: Math.ceil((end - start) / MINUTE_MS),
    };
  }
  const length = end - start;
  const minutes = Math.ceil(length / MINUTE_MS);
  return { minutesLeft: minutes, end: now + length, total: minutes };
}

/**
 * The record that starts the next task: to the end of its block when the block runs now, else
 * its full length from now. The task's schedule wins over the dates the offer was made with.
 */
export function nextTaskRecord(
  next: NextTaskInfo,
  schedules: readonly Schedule[],
  now: number,
): ActiveTaskData {
  const schedule = schedules.find((candidate) => candidate.taskId === next.id);
  const block = schedule ?? next;
  const { minutesLeft, end, total } = countdown(Date.parse(block.startDate), Date.parse(block.endDate), now);
  return {
    id: next.id,
    title: next.title,
    time_remaining: minutesLeft,
    progress: 0,
    event_type: 'work',
    start_time: new Date(now).toISOString(),
    end_time: new Date(end).toISOString(),
    total_duration: total,
    paused: false,
    remaining_ms: total * MINUTE_MS,
    status: 'ToDo',
  };
}
