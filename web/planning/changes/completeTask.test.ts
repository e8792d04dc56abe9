import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeTask } from '../testing/records';
import { completeTaskSteps, type CompletionStatus } from './completeTask';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.useRealTimers());
afterEach(() => vi.restoreAllMocks());

const now = new Date('2026-03-02T15:20:00.000Z');

describe('completeTaskSteps', () => {
  it.each<[string, Partial<Parameters<typeof makeTask>[0]>, CompletionStatus, unknown]>([
    ['completing an open task stamps it now', {}, 'Completed', now.toISOString()],
    [
      'reopening a completed task clears its stamp',
      { status: 'Completed', conclusionDate: '2026-03-01T10:00:00.000Z' },
      'ToDo',
      null,
    ],
  ])('%s', async (_case, fields, status, conclusionDate) => {
    vi.useFakeTimers({ now, toFake: ['Date'] });
    const log: Call[] = [];
    recordingServices(log);
    const task = makeTask({ id: 't1', title: 'Ler', ...fields });
    expect(await walkSteps(log, completeTaskSteps(recordingStore(log), task, status))).toEqual({
      applied: [['applyTaskPatch', 't1', { status, conclusionDate }]],
      requested: [['taskService.updateTaskStatus', 't1', status]],
      kept: [],
      reverted: [['applyTaskPatch', 't1', { status: task.status, conclusionDate: task.conclusionDate }]],
    });
  });
});
