import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeCategory } from '../testing/records';
import { createCategorySteps } from './createCategory';
import { recordingServices, recordingStore, walkSteps, type Call, type Walk } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const saved = makeCategory({ id: 'c9', name: 'Leitura', color: 'teal' });
const marked = { ...saved, isDefault: true };
const sentCreate: Call = ['categoryService.createCategory', 'Leitura', 'teal'];
const sentMark: Call = ['categoryService.setDefault', 'c9', true];

describe('createCategorySteps', () => {
  it.each<[string, boolean, string[], Omit<Walk, 'applied'>, number]>([
    [
      'a plain category',
      false,
      [],
      {
        requested: [sentCreate],
        kept: [['replaceCategoryId', 'temp-1', saved]],
        reverted: [['removeCategoryLocal', 'temp-1']],
      },
      0,
    ],
    [
      'a default one is created, then marked',
      true,
      [],
      {
        requested: [sentCreate, sentMark],
        kept: [
          ['replaceCategoryId', 'temp-1', marked],
          ['applyDefaultCategory', 'c9'],
        ],
        reverted: [
          ['removeCategoryLocal', 'temp-1'],
          ['applyDefaultCategory', 'c0'],
        ],
      },
      0,
    ],
    [
      'a failed mark keeps the created one and the old default',
      true,
      ['categoryService.setDefault'],
      {
        requested: [sentCreate, sentMark],
        kept: [
          ['replaceCategoryId', 'temp-1', saved],
          ['applyDefaultCategory', 'c0'],
        ],
        reverted: [
          ['removeCategoryLocal', 'temp-1'],
          ['applyDefaultCategory', 'c0'],
        ],
      },
      1,
    ],
  ])('%s', async (_case, isDefault, failing, walk, notMarkedCalls) => {
    const log: Call[] = [];
    recordingServices(
      log,
      { 'categoryService.createCategory': saved, 'categoryService.setDefault': marked },
      failing,
    );
    const temporary = makeCategory({ id: 'temp-1', name: 'Leitura', color: 'teal', isDefault });
    const onNotMarked = vi.fn();
    const steps = createCategorySteps(
      recordingStore(log),
      { ...temporary, color: 'teal' },
      'c0',
      onNotMarked,
    );
    expect(await walkSteps(log, steps)).toEqual({
      applied: isDefault
        ? [
            ['applyCategoryInsert', temporary],
            ['applyDefaultCategory', 'temp-1'],
          ]
        : [['applyCategoryInsert', temporary]],
      ...walk,
    });
    expect(onNotMarked).toHaveBeenCalledTimes(notMarkedCalls);
  });
});
