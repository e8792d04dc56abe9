// The category changes rethrow the request's own error, whose headers carry the bearer token;
// what reaches the console about them is the summary only.
import MockAdapter from 'axios-mock-adapter';
import { inspect } from 'node:util';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../../account/apiClient';
import { categoryService } from './categoryService';
import { runOptimistic } from './optimistic';

const TOKEN = 'access-SECRET-token';
const ID = '00000000-0000-4000-8000-000000000001';
let backend: MockAdapter;
let logged: unknown[][];

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  setAccessToken(TOKEN);
  logged = [];
  for (const method of ['log', 'warn', 'error'] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => void logged.push(args));
  }
});

afterEach(() => {
  backend.restore();
  setAccessToken(null);
  vi.restoreAllMocks();
});

it.each<[string, () => Promise<unknown>]>([
  ['a rename', () => categoryService.renameCategory(ID, 'Casa')],
  ['a colour', () => categoryService.setCategoryColor(ID, 'teal')],
  ['a default', () => categoryService.setDefault(ID, true)],
  ['a deletion', () => categoryService.deleteCategory(ID)],
])('%s that fails through the runner logs its summary, never the token', async (_, request) => {
  backend.onAny().reply(500, {});
  const result = await runOptimistic({
    apply: () => {},
    revert: () => {},
    request,
    errorMessage: 'Não foi possível mudar a categoria.',
    showError: () => {},
    refetchOnFailure: () => Promise.reject(new Error('Failed to fetch categories')),
  });
  expect(result).toBeNull();
  await new Promise((resolve) => setTimeout(resolve, 0));
  const text = inspect(logged, { depth: Infinity, showHidden: true });
  expect(text).toContain('Não foi possível mudar a categoria.');
  expect(text).toContain('/categories/');
  expect(text).not.toContain(TOKEN);
});
