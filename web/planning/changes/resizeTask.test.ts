import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TaskSchedule } from '../data/records';
import { makeSchedule, makeTask } from '../testing/records';
import { resizeTaskSteps } from './resizeTask';
import { recordingServices, recordingStore, walkSteps, type Call, type Walk } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const schedule = makeSchedule(
  's1',
  new Date('2026-03-02T09:00:00.000Z'),
  new Date('2026-03-02T09:30:00.000Z'),
);
const longer: TaskSchedule = { ...schedule, endDate: '2026-03-02T10:00:00.000Z' };
const sentLength: Call = ['taskService.updateTask', 't1', { estimate: 60, type: 'quick' }];

describe('resizeTaskSteps', () => {
  it.each<[string, TaskSchedule | null, string[], Omit<Walk, 'kept'>]>([
    [
      'a task without a block changes its estimate and type alone',
      null,
      [],
      {
        applied: [['applyTaskPatch', 't1', { estimate: 60, type: 'quick' }]],
        requested: [sentLength],
        reverted: [['applyTaskPatch', 't1', { estimate: 30, type: 'standard' }]],
      },
    ],
    ['a scheduled task keeps its start and ends later', schedule, [], expected()],
    [
      'a refused length sends no dates',
      schedule,
      ['taskService.updateTask'],
      { ...expected(), requested: [sentLength] },
    ],
  ])('%s', async (_case, block, failing, walk) => {
    const log: Call[] = [];
    recordingServices(log, {}, failing);
    const task = makeTask({ id: 't1', title: 'Ler', estimate: 30, type: 'standard', schedule: block });
    const steps = resizeTaskSteps(recordingStore(log), task, 60, 'quick');
    expect(await walkSteps(log, steps)).toEqual({ kept: [], ...walk });
  });
});

function expected() {
  return {
    applied: [
      ['applyTaskPatch', 't1', { estimate: 60, type: 'quick' }],
      ['applyScheduleOnTask', 't1', longer],
    ] as Call[],
    requested: [
      sentLength,
      ['scheduleService.updateScheduleDates', 's1', { startDate: longer.startDate, endDate: longer.endDate }],
    ] as Call[],
    reverted: [
      ['applyTaskPatch', 't1', { estimate: 30, type: 'standard' }],
      ['applyScheduleOnTask', 't1', schedule],
    ] as Call[],
  };
}
