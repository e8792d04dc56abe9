import MockAdapter from 'axios-mock-adapter';
import axios, { type AxiosError, type AxiosRequestConfig } from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { apiClient, setAccessToken } from './apiClient';
import { pageLocation } from './pageLocation';
import { deferred } from '../shell/testing/deferred';

let shell: FakeShell;
let backend: MockAdapter;

const bearerOf = (config: AxiosRequestConfig) =>
  (config.headers?.Authorization as string | undefined) ?? null;

/** Answers 200 to the given token and 401 to anything else. */
function acceptOnly(token: string) {
  return (config: AxiosRequestConfig): [number, unknown] =>
    bearerOf(config) === `Bearer ${token}` ? [200, { ok: config.url }] : [401, { message: 'no' }];
}

const authEvents = () => shell.bus.emitted.filter((e) => e.event === 'auth-token-changed');

beforeEach(() => {
  shell = createFakeShell();
  shell.answer('clear_auth_data', null);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(null);
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(pageLocation, 'load').mockImplementation(() => {});
  vi.spyOn(pageLocation, 'currentPath').mockReturnValue('/calendar');
});

afterEach(() => {
  backend.restore();
  setShellForTests(null);
  vi.restoreAllMocks();
});

describe('apiClient configuration', () => {
  it('uses the backend base URL, a 30 s timeout and JSON', () => {
    expect(apiClient.defaults.baseURL).toBe('http://localhost:3000');
    expect(apiClient.defaults.timeout).toBe(30_000);
    expect(apiClient.defaults.headers['Content-Type']).toBe('application/json');
  });
});

describe('the bearer rule', () => {
  it.each([
    ['post', '/user', 'tok', null],
    ['post', '/api/user', 'tok', null],
    ['get', '/user', 'tok', 'Bearer tok'],
    ['patch', '/user', 'tok', 'Bearer tok'],
    ['get', '/user/0b6a2c1e-1f1b-4c1a-9d7e-2f1a3b4c5d6e', 'tok', 'Bearer tok'],
    ['post', '/user/login', 'tok', null],
    ['post', '/user/refresh', 'tok', null],
    ['post', '/user/auth/google/init', 'tok', null],
    ['get', '/user/auth/google/poll/abc', 'tok', null],
    ['get', '/tasks?next=/user/login', 'tok', 'Bearer tok'],
    ['post', '/user/routines', 'tok', 'Bearer tok'],
    ['get', '/tasks', null, null],
  ] as const)('%s %s with token %s sends %s', async (method, url, token, expected) => {
    setAccessToken(token);
    backend.onAny().reply((config) => [200, { authorization: bearerOf(config) }]);
    const response = await apiClient.request({ method, url });
    expect(response.data.authorization).toBe(expected);
  });
});

describe('renewal on 401', () => {
  it('renews once for three requests refused together and replays all with the new token', async () => {
    setAccessToken('old');
    const renewal = deferred<string>();
    shell.answer('refresh_access_token', () => renewal.promise);
    backend.onGet(/\/tasks|\/schedules|\/categories/).reply(acceptOnly('new'));

    const results = Promise.all([
      apiClient.get('/tasks'),
      apiClient.get('/schedules'),
      apiClient.get('/categories'),
    ]);
    await vi.waitFor(() => expect(backend.history.get).toHaveLength(3));
    await vi.waitFor(() => expect(shell.callsOf('refresh_access_token')).toHaveLength(1));
    renewal.resolve('new');

    const answers = await results;
    expect(answers.map((a) => a.data.ok)).toEqual(['/tasks', '/schedules', '/categories']);
    expect(shell.callsOf('refresh_access_token')).toHaveLength(1);
    expect(authEvents()).toHaveLength(1);
    const replays = backend.history.get!.slice(3);
    expect(replays.map(bearerOf)).toEqual(['Bearer new', 'Bearer new', 'Bearer new']);
  });

  it('fails a replay refused again with its 401 and does not renew a second time', async () => {
    setAccessToken('old');
    shell.answer('refresh_access_token', 'new');
    backend.onGet('/tasks').reply(401, { message: 'still no' });

    const error = await apiClient.get('/tasks').catch((e: unknown) => e);
    expect(axios.isAxiosError(error)).toBe(true);
    expect((error as AxiosError).response?.status).toBe(401);
    expect(backend.history.get).toHaveLength(2);
    expect(shell.callsOf('refresh_access_token')).toHaveLength(1);
  });

  it('starts a new renewal for a 401 that arrives after the last one ended', async () => {
    setAccessToken('old');
    let issued = 0;
    shell.answer('refresh_access_token', () => `t${++issued}`);
    backend.onGet('/tasks').reply(acceptOnly('t1'));
    backend.onGet('/schedules').reply(acceptOnly('t2'));

    await apiClient.get('/tasks');
    await apiClient.get('/schedules');
    expect(shell.callsOf('refresh_access_token')).toHaveLength(2);
  });

  it('fails every held request with its own 401 when the renewal answers nothing', async () => {
    setAccessToken('old');
    const renewal = deferred<string | null>();
    shell.answer('refresh_access_token', () => renewal.promise);
    backend.onGet(/.*/).reply(401);

    const outcomes = Promise.allSettled([apiClient.get('/tasks'), apiClient.get('/schedules')]);
    await vi.waitFor(() => expect(backend.history.get).toHaveLength(2));
    renewal.resolve(null);

    for (const outcome of await outcomes) {
      expect(outcome.status).toBe('rejected');
      expect(((outcome as PromiseRejectedResult).reason as AxiosError).response?.status).toBe(401);
    }
    expect(backend.history.get).toHaveLength(2);
    expect(authEvents()).toHaveLength(0);
    expect(shell.callsOf('clear_auth_data')).toHaveLength(0);
  });

  it.each([
    ['post', '/user/login', false],
    ['get', '/user/auth/google/poll/abc', false],
    ['post', '/user/auth/google/init', false],
    ['post', '/user/refresh', false],
    ['post', '/user', true],
    ['get', '/user/routines', true],
  ] as const)('a 401 from %s %s is renewed: %s', async (method, url, renewed) => {
    shell.answer('refresh_access_token', 'new');
    backend.onAny().reply(acceptOnly('new'));

    await apiClient.request({ method, url }).catch(() => undefined);
    expect(shell.callsOf('refresh_access_token')).toHaveLength(renewed ? 1 : 0);
  });
});

describe('failed renewal', () => {
  it.each([
    ['/calendar', true],
    ['/task-window', false],
  ])('at %s clears the session, fails the held requests, navigates: %s', async (path, navigates) => {
    vi.mocked(pageLocation.currentPath).mockReturnValue(path);
    setAccessToken('old');
    const renewal = deferred<never>();
    shell.answer('refresh_access_token', () => renewal.promise);
    backend.onGet(/\/(tasks|schedules)$/).reply(401);

    const first = apiClient.get('/tasks').catch((e: unknown) => e);
    const held = apiClient.get('/schedules').catch((e: unknown) => e);
    await vi.waitFor(() => expect(backend.history.get).toHaveLength(2));
    renewal.reject('No auth data found');

    expect(((await first) as Error).message).toBe('Failed to refresh access token');
    expect(((await held) as AxiosError).response?.status).toBe(401);
    expect(shell.callsOf('clear_auth_data')).toHaveLength(1);
    expect(pageLocation.load).toHaveBeenCalledTimes(navigates ? 1 : 0);
    if (navigates) expect(pageLocation.load).toHaveBeenCalledWith('/auth');

    // The token is gone: the next request goes out bare.
    backend.onGet('/whoami').reply((config) => [200, { authorization: bearerOf(config) }]);
    expect((await apiClient.get('/whoami')).data.authorization).toBeNull();
  });

  it('rejects with the clearing failure and stays put when the session cannot be cleared', async () => {
    setAccessToken('old');
    shell.fail('refresh_access_token', 'Refresh token failed with status: 401 Unauthorized');
    shell.fail('clear_auth_data', 'Failed to lock auth state');
    backend.onGet('/tasks').reply(401);

    await expect(apiClient.get('/tasks')).rejects.toThrow('Failed to clear auth data');
    expect(pageLocation.load).not.toHaveBeenCalled();
  });

  it('signs out when a request made before the session was read meets a 401', async () => {
    shell.fail('refresh_access_token', 'No auth data found');
    backend.onGet('/tasks').reply(401);

    await expect(apiClient.get('/tasks')).rejects.toThrow('Failed to refresh access token');
    expect(shell.callsOf('clear_auth_data')).toHaveLength(1);
    expect(pageLocation.load).toHaveBeenCalledWith('/auth');
  });
});

describe('error logging', () => {
  it('keeps the pending Google poll silent and logs other failures by method, address and status', async () => {
    backend.onGet('/user/auth/google/poll/abc').reply(404);
    backend.onGet('/tasks/9').reply(404);

    await expect(apiClient.get('/user/auth/google/poll/abc')).rejects.toSatisfy(axios.isAxiosError);
    expect(console.error).not.toHaveBeenCalled();

    await expect(apiClient.get('/tasks/9')).rejects.toSatisfy(axios.isAxiosError);
    expect(console.error).toHaveBeenCalledWith('Response error:', {
      method: 'GET',
      url: '/tasks/9',
      status: 404,
    });
  });
});
