import { afterEach, describe, expect, it, vi } from 'vitest';
import { changeTaskCategorySteps } from './changeTaskCategory';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const from = { group: 'Casa', categoryId: 'c1' };

describe('changeTaskCategorySteps', () => {
  it.each<[string, { group: string; categoryId: string | null }, 'group' | 'categoryId', object]>([
    [
      'chosen by name, the name is sent',
      { group: 'Trabalho', categoryId: 'c2' },
      'group',
      { group: 'Trabalho' },
    ],
    ['a name with no category yet', { group: 'Nova', categoryId: null }, 'group', { group: 'Nova' }],
    [
      'dropped on a group, the id is sent',
      { group: 'Trabalho', categoryId: 'c2' },
      'categoryId',
      { categoryId: 'c2' },
    ],
  ])('%s', async (_case, to, sent, body) => {
    const log: Call[] = [];
    recordingServices(log);
    const steps = changeTaskCategorySteps(recordingStore(log), 't1', to, from, sent);
    expect(await walkSteps(log, steps)).toEqual({
      applied: [['applyTaskPatch', 't1', to]],
      requested: [['taskService.updateTask', 't1', body]],
      kept: [],
      reverted: [['applyTaskPatch', 't1', from]],
    });
  });
});
