import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CategoryColorKey } from '../categories/palette';
import { recolourCategorySteps } from './recolourCategory';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

describe('recolourCategorySteps', () => {
  it.each<[string, CategoryColorKey | null | undefined, CategoryColorKey | null]>([
    ['from another colour', 'red', 'red'],
    ['from no colour', null, null],
    ['from a colour never set', undefined, null],
  ])('%s', async (_case, color, previous) => {
    const log: Call[] = [];
    recordingServices(log);
    const steps = recolourCategorySteps(recordingStore(log), { id: 'c1', color }, 'teal');
    expect(await walkSteps(log, steps)).toEqual({
      applied: [['applyCategoryPatch', 'c1', { color: 'teal' }]],
      requested: [['categoryService.setCategoryColor', 'c1', 'teal']],
      kept: [],
      reverted: [['applyCategoryPatch', 'c1', { color: previous }]],
    });
  });
});
