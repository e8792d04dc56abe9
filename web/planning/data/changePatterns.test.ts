import { afterEach, describe, expect, it, vi } from 'vitest';
import { attachScheduleSteps } from './changePatterns';
import type { Schedule, TaskSchedule } from './records';
import { scheduleService } from './scheduleService';
import { isTempId } from './tempIds';

const start = new Date('2026-03-02T12:00:00.000Z');
const end = new Date('2026-03-02T12:45:00.000Z');
const answer = (categoryId: string | null | undefined): Schedule => ({
  id: 'saved-1',
  userId: 'u1',
  taskId: 't1',
  title: 't1',
  type: null,
  categoryId: categoryId as string | null,
  category: null,
  isCanceled: false,
  startDate: '2026-03-02T12:00:00.000Z',
  endDate: '2026-03-02T12:45:00.000Z',
  createdAt: '2026-03-01T08:00:00.000Z',
  updatedAt: '2026-03-01T08:00:00.000Z',
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('attachScheduleSteps, the one way a task is given a schedule on a day', () => {
  it.each([
    ['a task of a category, answered with it', 'c1', 'c1', 'c1'],
    ['a task of no category', null, null, null],
    ['an answer without a category', 'c1', undefined, null],
  ])('%s', async (_case, taskCategory, answeredCategory, keptCategory) => {
    const written: [string, TaskSchedule | null][] = [];
    const store = { applyScheduleOnTask: (id: string, s: TaskSchedule | null) => void written.push([id, s]) };
    const create = vi.spyOn(scheduleService, 'createSchedule').mockResolvedValue(answer(answeredCategory));
    const steps = attachScheduleSteps(store, { id: 't1', categoryId: taskCategory }, start, end);

    steps.apply();
    const [id, temporary] = written[0] ?? [];
    expect(id).toBe('t1');
    expect(isTempId(temporary?.id ?? '')).toBe(true);
    expect(temporary).toMatchObject({
      startDate: start.toISOString(),
      endDate: end.toISOString(),
      categoryId: taskCategory,
    });

    const saved = await steps.request();
    expect(create).toHaveBeenCalledWith({
      taskId: 't1',
      startTime: start.toISOString(),
      endTime: end.toISOString(),
    });
    steps.onSuccess?.(saved);
    expect(written[1]).toEqual([
      't1',
      {
        id: 'saved-1',
        startDate: '2026-03-02T12:00:00.000Z',
        endDate: '2026-03-02T12:45:00.000Z',
        categoryId: keptCategory,
        createdAt: '2026-03-01T08:00:00.000Z',
        updatedAt: '2026-03-01T08:00:00.000Z',
      },
    ]);

    steps.revert();
    expect(written[2]).toEqual(['t1', null]);
  });
});
