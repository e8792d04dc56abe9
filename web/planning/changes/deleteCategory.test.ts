import { AxiosError, AxiosHeaders } from 'axios';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeCategory } from '../testing/records';
import { deleteCategoryFailureText, deleteCategoryMessages, deleteCategorySteps } from './deleteCategory';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const answered = (status: number) =>
  new AxiosError('refused', 'ERR_BAD_REQUEST', undefined, undefined, {
    status,
    statusText: '',
    data: {},
    headers: {},
    config: { headers: new AxiosHeaders() },
  });

describe('deleteCategorySteps', () => {
  it('takes the category out, sends it and puts it back', async () => {
    const log: Call[] = [];
    recordingServices(log);
    const category = makeCategory({ id: 'c1', name: 'Casa' });
    expect(await walkSteps(log, deleteCategorySteps(recordingStore(log), category))).toEqual({
      applied: [['removeCategoryLocal', 'c1']],
      requested: [['categoryService.deleteCategory', 'c1']],
      kept: [],
      reverted: [['applyCategoryInsert', category]],
    });
  });

  it.each([
    ['a category still in use', answered(409), deleteCategoryMessages.inUse],
    ['any other refusal', answered(500), deleteCategoryMessages.failed],
    ['an error without a status', new Error('broken'), deleteCategoryMessages.failed],
  ])('%s has its text', (_case, error, text) => {
    expect(deleteCategoryFailureText(error)).toBe(text);
  });
});
