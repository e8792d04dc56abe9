import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Schedule } from '../data/records';
import { attachScheduleSteps } from './attachSchedule';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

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
  startDate: start.toISOString(),
  endDate: end.toISOString(),
  createdAt: '2026-03-01T08:00:00.000Z',
  updatedAt: '2026-03-01T08:00:00.000Z',
});

describe('attachScheduleSteps', () => {
  it.each([
    ['a task of a category, answered with it', 'c1', 'c1', 'c1'],
    ['a task of no category', null, null, null],
    ['an answer without a category', 'c1', undefined, null],
  ])('%s', async (_case, taskCategory, answeredCategory, keptCategory) => {
    const log: Call[] = [];
    recordingServices(log, { 'scheduleService.createSchedule': answer(answeredCategory) });
    const steps = attachScheduleSteps(
      recordingStore(log),
      { id: 't1', categoryId: taskCategory },
      start,
      end,
    );
    expect(await walkSteps(log, steps)).toEqual({
      applied: [
        [
          'applyScheduleOnTask',
          't1',
          {
            id: expect.stringMatching(/^temp-/),
            startDate: start.toISOString(),
            endDate: end.toISOString(),
            categoryId: taskCategory,
            createdAt: expect.any(String),
            updatedAt: expect.any(String),
          },
        ],
      ],
      requested: [
        [
          'scheduleService.createSchedule',
          { taskId: 't1', startTime: start.toISOString(), endTime: end.toISOString() },
        ],
      ],
      kept: [
        [
          'applyScheduleOnTask',
          't1',
          {
            id: 'saved-1',
            startDate: start.toISOString(),
            endDate: end.toISOString(),
            categoryId: keptCategory,
            createdAt: '2026-03-01T08:00:00.000Z',
            updatedAt: '2026-03-01T08:00:00.000Z',
          },
        ],
      ],
      reverted: [['applyScheduleOnTask', 't1', null]],
    });
  });
});
