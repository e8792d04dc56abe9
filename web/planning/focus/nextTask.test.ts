import { describe, expect, it } from 'vitest';
import type { Schedule } from '../data/records';
import { findNextTask, nextTaskRecord, type NextTaskInfo } from './nextTask';

const local = (y: number, mo: number, d: number, h: number, mi = 0, s = 0) =>
  new Date(y, mo - 1, d, h, mi, s);
const MIN = 60_000;

function task(id: string, start: Date | null, fields: Record<string, unknown> = {}) {
  return {
    id,
    title: `Tarefa ${id}`,
    status: 'ToDo',
    schedule: start
      ? { startDate: start.toISOString(), endDate: new Date(start.getTime() + 30 * MIN).toISOString() }
      : null,
    ...fields,
  };
}

describe('findNextTask', () => {
  const now = local(2026, 12, 16, 10, 0);
  it.each<[string, unknown[], string | null, number | null]>([
    ['started 5 minutes ago: not offered', [task('a', local(2026, 12, 16, 9, 55))], null, null],
    ['starting at 23:59 today', [task('a', local(2026, 12, 16, 23, 59))], 'a', 839],
    ['starting tomorrow at 00:00: not offered', [task('a', local(2026, 12, 17, 0, 0))], null, null],
    ['starting in 30 seconds rounds up to 1', [task('a', local(2026, 12, 16, 10, 0, 30))], 'a', 1],
    ['starting this very instant', [task('a', now)], 'a', 0],
    [
      'the earlier of two, whatever the list order',
      [task('late', local(2026, 12, 16, 15)), task('early', local(2026, 12, 16, 11))],
      'early',
      60,
    ],
    [
      'completed ones and the task just done are passed over',
      [
        task('done', local(2026, 12, 16, 10, 5)),
        task('b', local(2026, 12, 16, 10, 10), { status: 'Completed' }),
        task('c', local(2026, 12, 16, 10, 15), { completed: true }),
        task('d', local(2026, 12, 16, 10, 20)),
      ],
      'd',
      20,
    ],
    ['a task without a schedule is passed over', [task('a', null)], null, null],
    ['a task of another shape is passed over', [{ id: 7 }, task('a', local(2026, 12, 16, 12))], 'a', 120],
  ])('%s', (_name, tasks, id, minutes) => {
    const found = findNextTask(tasks, 'done', now);
    expect(found?.id ?? null).toBe(id);
    expect(found?.timeUntilStart ?? null).toBe(minutes);
  });

  it.each([
    // Spring forward: the day has 23 hours, so 24 hours after midnight is already 01:00 tomorrow.
    ['a 23-hour day', local(2026, 3, 8, 0, 30), local(2026, 3, 9, 0, 30), null],
    // Fall back: the day has 25 hours, so 24 hours after midnight is still 23:00 today.
    ['a 25-hour day', local(2026, 11, 1, 0, 30), local(2026, 11, 1, 23, 30), 'a'],
  ])('on %s the day ends at the next calendar midnight', (_name, now, start, id) => {
    expect(findNextTask([task('a', start)], 'done', now)?.id ?? null).toBe(id);
  });
});

describe('nextTaskRecord', () => {
  const next: NextTaskInfo = {
    id: 'n1',
    title: 'Revisar',
    startDate: local(2026, 12, 16, 11).toISOString(),
    endDate: local(2026, 12, 16, 11, 45).toISOString(),
    timeUntilStart: 60,
  };
  const schedule = (start: Date, end: Date): Schedule => ({
    id: 's1',
    userId: 'u1',
    taskId: 'n1',
    title: null,
    type: null,
    isCanceled: false,
    startDate: start.toISOString(),
    endDate: end.toISOString(),
    createdAt: '',
    updatedAt: '',
  });

  it.each<[string, Schedule[], Date, number, Date, number]>([
    [
      'its block runs now: to the end of the block',
      [schedule(local(2026, 12, 16, 9, 30), local(2026, 12, 16, 10, 20))],
      local(2026, 12, 16, 10, 0, 10),
      20,
      local(2026, 12, 16, 10, 20),
      50,
    ],
    [
      'later today: its full length from now',
      [schedule(local(2026, 12, 16, 14), local(2026, 12, 16, 14, 40))],
      local(2026, 12, 16, 10),
      40,
      local(2026, 12, 16, 10, 40),
      40,
    ],
    [
      'no schedule found: the length of the offer',
      [],
      local(2026, 12, 16, 10),
      45,
      local(2026, 12, 16, 10, 45),
      45,
    ],
  ])('%s', (_name, schedules, now, minutesLeft, end, total) => {
    expect(nextTaskRecord(next, schedules, now.getTime())).toEqual({
      id: 'n1',
      title: 'Revisar',
      time_remaining: minutesLeft,
      progress: 0,
      event_type: 'work',
      start_time: now.toISOString(),
      end_time: end.toISOString(),
      total_duration: total,
      paused: false,
      remaining_ms: total * MIN,
      status: 'ToDo',
    });
  });
});
