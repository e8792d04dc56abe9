import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeTask } from '../testing/records';
import { renameCategorySteps } from './renameCategory';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

describe('renameCategorySteps', () => {
  it.each<[string, ReturnType<typeof makeTask>[], Call[], Call[]]>([
    ['a category without tasks', [], [], []],
    [
      "its tasks' groups follow, each put back to its own",
      [
        makeTask({ id: 't1', title: 'a', categoryId: 'c1', group: 'Casa' }),
        makeTask({ id: 't2', title: 'b', categoryId: 'c2', group: 'Trabalho' }),
        makeTask({ id: 't3', title: 'c', categoryId: 'c1', group: 'casa' }),
      ],
      [
        ['applyTaskPatch', 't1', { group: 'Lar' }],
        ['applyTaskPatch', 't3', { group: 'Lar' }],
      ],
      [
        ['applyTaskPatch', 't1', { group: 'Casa' }],
        ['applyTaskPatch', 't3', { group: 'casa' }],
      ],
    ],
  ])('%s', async (_case, tasks, tasksShown, tasksPutBack) => {
    const log: Call[] = [];
    recordingServices(log);
    const steps = renameCategorySteps(recordingStore(log), { id: 'c1', name: 'Casa' }, tasks, 'Lar');
    expect(await walkSteps(log, steps)).toEqual({
      applied: [['applyCategoryPatch', 'c1', { name: 'Lar' }], ...tasksShown],
      requested: [['categoryService.renameCategory', 'c1', 'Lar']],
      kept: [],
      reverted: [['applyCategoryPatch', 'c1', { name: 'Casa' }], ...tasksPutBack],
    });
  });
});
