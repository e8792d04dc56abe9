import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeTask } from '../testing/records';
import { createTaskSteps } from './createTask';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const task = makeTask({ id: 'temp-1', title: 'Ler', group: 'Casa', type: 'quick', estimate: 10 });

describe('createTaskSteps', () => {
  it.each<[string, string[], Call[]]>([
    ['the backend id replaces the temporary one', ['t9'], [['replaceTaskId', 'temp-1', 't9']]],
    ['an answer without an id keeps the temporary one', [], []],
  ])('%s', async (_case, ids, kept) => {
    const log: Call[] = [];
    recordingServices(log, { 'taskService.createTasks': ids });
    expect(await walkSteps(log, createTaskSteps(recordingStore(log), task))).toEqual({
      applied: [['addTaskLocal', task]],
      requested: [
        [
          'taskService.createTasks',
          [{ title: 'Ler', group: 'Casa', type: 'quick', estimate: 10, status: 'ToDo' }],
        ],
      ],
      kept,
      reverted: [['removeTaskLocal', 'temp-1']],
    });
  });
});
