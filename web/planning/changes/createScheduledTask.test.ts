import { afterEach, describe, expect, it, vi } from 'vitest';
import { standaloneEvent } from '../calendar/testing/plannerFixtures';
import { makeSchedule, makeTask } from '../testing/records';
import { createScheduledTaskSteps } from './createScheduledTask';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const start = new Date('2026-03-02T09:00:00.000Z');
const end = new Date('2026-03-02T09:30:00.000Z');
const task = {
  ...makeTask({ id: 'temp-1', title: 'Ler', group: 'Casa' }),
  schedule: makeSchedule('temp-2', start, end),
};
const sentTask: Call = [
  'taskService.createTasks',
  [{ title: 'Ler', group: 'Casa', type: 'standard', estimate: 30, status: 'ToDo' }],
];
const sentSchedule: Call = [
  'scheduleService.createSchedule',
  { taskId: 't9', startTime: start.toISOString(), endTime: end.toISOString() },
];
const saved = standaloneEvent('s9', start, end, { taskId: 't9', categoryId: 'c1' });

describe('createScheduledTaskSteps', () => {
  it.each<[string, string[], string[], Call[], Call[]]>([
    [
      'the task, then its schedule, both ids kept',
      ['t9'],
      [],
      [sentTask, sentSchedule],
      [
        ['replaceTaskId', 'temp-1', 't9'],
        [
          'applyScheduleOnTask',
          't9',
          {
            id: 's9',
            startDate: saved.startDate,
            endDate: saved.endDate,
            categoryId: 'c1',
            createdAt: saved.createdAt,
            updatedAt: saved.updatedAt,
          },
        ],
      ],
    ],
    ['an answer without an id sends no schedule', [], [], [sentTask], []],
    ['a refused schedule', ['t9'], ['scheduleService.createSchedule'], [sentTask, sentSchedule], []],
  ])('%s', async (_case, ids, failing, requested, kept) => {
    const log: Call[] = [];
    recordingServices(
      log,
      { 'taskService.createTasks': ids, 'scheduleService.createSchedule': saved },
      failing,
    );
    expect(await walkSteps(log, createScheduledTaskSteps(recordingStore(log), task))).toEqual({
      applied: [['addTaskLocal', task]],
      requested,
      kept,
      reverted: [['removeTaskLocal', 'temp-1']],
    });
  });
});
