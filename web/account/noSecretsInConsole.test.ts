// Failed requests carry the bearer token in their headers and the password in their body; none
// of that may reach the console, whatever fails.
import MockAdapter from 'axios-mock-adapter';
import { inspect } from 'node:util';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { apiClient, setAccessToken } from './apiClient';
import { authApi } from './authApi';
import { authStore } from './authStore';
import { pageLocation } from './pageLocation';
import { sessionUser, userId } from './testing/fixtures';
import { userService } from './userService';

const PASSWORD = 'S3cret-pass-word';
const ACCESS_TOKEN = 'access-SECRET-token';
const REFRESH_TOKEN = 'refresh-SECRET-token';
const SECRETS = [PASSWORD, ACCESS_TOKEN, REFRESH_TOKEN];

let shell: FakeShell;
let backend: MockAdapter;
let logged: unknown[][];

beforeEach(() => {
  shell = createFakeShell();
  shell.answer('clear_auth_data', null);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(ACCESS_TOKEN);
  logged = [];
  for (const method of ['log', 'info', 'warn', 'error', 'debug'] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => {
      logged.push(args);
    });
  }
  vi.spyOn(pageLocation, 'load').mockImplementation(() => {});
});

afterEach(() => {
  backend.restore();
  setShellForTests(null);
  vi.restoreAllMocks();
});

it.each([
  [
    'a refused sign-in',
    async () => {
      backend.onPost('/user/login').reply(401, { message: 'E-mail ou senha incorretos.' });
      await authApi.login({ email: 'ana@example.com', password: PASSWORD });
    },
  ],
  [
    'a sign-in without network',
    async () => {
      backend.onPost('/user/login').networkError();
      await authApi.login({ email: 'ana@example.com', password: PASSWORD });
    },
  ],
  [
    'a failed sign-up',
    async () => {
      backend.onPost('/user').reply(500);
      await authApi.register({ name: 'Ana', email: 'ana@example.com', password: PASSWORD });
    },
  ],
  [
    'a sign-in whose session cannot be stored',
    async () => {
      backend.onPost('/user/login').reply(200, {
        access_token: ACCESS_TOKEN,
        refresh_token: REFRESH_TOKEN,
        user: sessionUser,
      });
      shell.fail('store_auth_data', 'Failed to lock auth state');
      await authApi.login({ email: 'ana@example.com', password: PASSWORD });
    },
  ],
  [
    'a request timing out',
    async () => {
      backend.onGet('/tasks').timeout();
      await apiClient.get('/tasks');
    },
  ],
  [
    'a failed renewal',
    async () => {
      backend.onGet('/tasks').reply(401);
      shell.fail('refresh_access_token', 'Refresh token failed with status: 401 Unauthorized');
      await apiClient.get('/tasks');
    },
  ],
  [
    'a failed profile load',
    async () => {
      backend.onGet(`/user/${userId}`).reply(500, { error: 'boom' });
      await userService.getUserById(userId);
    },
  ],
  [
    'a failed profile update',
    async () => {
      backend.onPatch('/user').reply(400);
      await userService.updateMe({ name: 'Bia' });
    },
  ],
  [
    'a malformed stored session',
    async () => {
      shell.answer('get_auth_data', { token: ACCESS_TOKEN, refresh_token: 7, user: sessionUser });
      await authStore.getAuthData();
    },
  ],
])('%s logs neither a password nor a token', async (_, scenario) => {
  await scenario().catch(() => undefined);
  expect(logged.length).toBeGreaterThan(0);
  const text = inspect(logged, { depth: Infinity, showHidden: true });
  for (const secret of SECRETS) expect(text).not.toContain(secret);
});
