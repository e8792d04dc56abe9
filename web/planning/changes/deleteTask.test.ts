import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TaskSchedule } from '../data/records';
import { makeSchedule, makeTask } from '../testing/records';
import { deleteTaskSteps } from './deleteTask';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const block = makeSchedule('s1', new Date('2026-03-02T09:00:00.000Z'), new Date('2026-03-02T09:30:00.000Z'));

describe('deleteTaskSteps', () => {
  it.each<[string, TaskSchedule | null, boolean, string[], Call[]]>([
    ['from the task list, the task alone', block, false, [], [['taskService.deleteTask', 't1']]],
    [
      'from the grid, its block first',
      block,
      true,
      [],
      [
        ['scheduleService.deleteSchedule', 's1'],
        ['taskService.deleteTask', 't1'],
      ],
    ],
    ['from the grid, a task without a block', null, true, [], [['taskService.deleteTask', 't1']]],
    [
      'a refused block keeps the task',
      block,
      true,
      ['scheduleService.deleteSchedule'],
      [['scheduleService.deleteSchedule', 's1']],
    ],
  ])('%s', async (_case, schedule, scheduleFirst, failing, requested) => {
    const log: Call[] = [];
    recordingServices(log, {}, failing);
    const task = makeTask({ id: 't1', title: 'Ler', schedule });
    expect(await walkSteps(log, deleteTaskSteps(recordingStore(log), task, { scheduleFirst }))).toEqual({
      applied: [['removeTaskLocal', 't1']],
      requested,
      kept: [],
      reverted: [['addTaskLocal', task]],
    });
  });
});
