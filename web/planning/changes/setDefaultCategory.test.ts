import { afterEach, describe, expect, it, vi } from 'vitest';
import { setDefaultCategorySteps } from './setDefaultCategory';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

describe('setDefaultCategorySteps', () => {
  it.each<[string, boolean, string | null, string | null]>([
    ['marking one over another', true, 'c0', 'c1'],
    ['marking one where none was', true, null, 'c1'],
    ['clearing the mark leaves none', false, 'c1', null],
  ])('%s', async (_case, flag, previous, shown) => {
    const log: Call[] = [];
    recordingServices(log);
    expect(await walkSteps(log, setDefaultCategorySteps(recordingStore(log), 'c1', flag, previous))).toEqual({
      applied: [['applyDefaultCategory', shown]],
      requested: [['categoryService.setDefault', 'c1', flag]],
      kept: [],
      reverted: [['applyDefaultCategory', previous]],
    });
  });
});
