import MockAdapter from 'axios-mock-adapter';
import axios from 'axios';
import { ZodError } from 'zod';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { apiClient, setAccessToken } from './apiClient';
import { authApi } from './authApi';

let shell: FakeShell;
let backend: MockAdapter;

const user = { id: '0b6a2c1e-1f1b-4c1a-9d7e-2f1a3b4c5d6e', name: 'Ana', email: 'ana@example.com' };
const loginAnswer = { access_token: 'acc', refresh_token: 'ref', user: { ...user, extra: 1 } };

const issuesOf = (error: unknown) => (error as ZodError).issues.map((issue) => issue.message);

beforeEach(() => {
  shell = createFakeShell();
  shell.answer('store_auth_data', null);
  shell.answer('open_url', null);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  backend.restore();
  setShellForTests(null);
  vi.restoreAllMocks();
});

describe('login', () => {
  it('posts the credentials, stores id, name and e-mail of the user, and returns the answer', async () => {
    backend.onPost('/user/login').reply(200, loginAnswer);
    const answer = await authApi.login({ email: 'ana@example.com', password: 'x' });

    expect(JSON.parse(backend.history.post![0]!.data)).toEqual({
      email: 'ana@example.com',
      password: 'x',
    });
    expect(shell.callsOf('store_auth_data')[0]?.args).toEqual({
      token: 'acc',
      refreshToken: 'ref',
      user,
    });
    expect(answer.user).toEqual(user);
  });

  it.each([
    [{ email: 'ana.example.com', password: 'x' }, ['Invalid email format']],
    [{ email: 'ana@example.com', password: '' }, ['Password is required']],
  ])('refuses %o before sending anything', async (credentials, messages) => {
    const error = await authApi.login(credentials).catch((e: unknown) => e);
    expect(issuesOf(error)).toEqual(messages);
    expect(backend.history.post).toHaveLength(0);
  });

  it('stores nothing when the answer does not validate', async () => {
    backend.onPost('/user/login').reply(200, { ...loginAnswer, user: { ...user, id: '42' } });
    await expect(authApi.login({ email: 'ana@example.com', password: 'x' })).rejects.toBeInstanceOf(ZodError);
    expect(shell.callsOf('store_auth_data')).toHaveLength(0);
  });

  it('fails with "Failed to store auth data" when the session cannot be kept', async () => {
    backend.onPost('/user/login').reply(200, loginAnswer);
    shell.fail('store_auth_data', 'Failed to lock auth state');
    await expect(authApi.login({ email: 'ana@example.com', password: 'x' })).rejects.toThrow(
      'Failed to store auth data',
    );
  });
});

describe('register', () => {
  const registered = { ...user, createdAt: '2025-01-01T00:00:00Z', updatedAt: '2025-01-01T00:00:00Z' };

  it.each([
    [
      { name: 'Ana', email: 'ana@example.com', password: '12345' },
      ['Password must be at least 6 characters'],
    ],
    [{ name: '', email: 'bad', password: '123456' }, ['Name is required', 'Invalid email format']],
  ])('refuses %o with its issues in member order', async (details, messages) => {
    const error = await authApi.register(details).catch((e: unknown) => e);
    expect(issuesOf(error)).toEqual(messages);
    expect(backend.history.post).toHaveLength(0);
  });

  it.each([
    [{}, {}],
    [{ bio: null }, { bio: null }],
    [{ bio: 'Designer' }, { bio: 'Designer' }],
  ])('sends bio %o as %o and stores nothing', async (bio, sent) => {
    backend.onPost('/user').reply(201, registered);
    const details = { name: 'Ana', email: 'ana@example.com', password: '123456', ...bio };
    expect(await authApi.register(details)).toEqual(registered);
    expect(JSON.parse(backend.history.post![0]!.data)).toEqual({
      name: 'Ana',
      email: 'ana@example.com',
      password: '123456',
      ...sent,
    });
    expect(shell.callsOf('store_auth_data')).toHaveLength(0);
  });
});

describe('loginWithGoogle', () => {
  const init = { authUrl: 'https://accounts.example.com/o/auth?x=1', state: 'st/1?a#b' };
  const pollUrl = `/user/auth/google/poll/${encodeURIComponent(init.state)}`;

  beforeEach(() => {
    vi.useFakeTimers();
    backend.onPost('/user/auth/google/init').reply(200, init);
  });

  it('opens the consent page, polls every 2 s while pending, then stores the session', async () => {
    let polls = 0;
    backend.onGet(pollUrl).reply(() => (++polls < 3 ? [404, {}] : [200, loginAnswer]));

    const result = authApi.loginWithGoogle();
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.callsOf('open_url')[0]?.args).toEqual({ url: init.authUrl });
    expect(polls).toBe(0);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(polls).toBe(1);
    await vi.advanceTimersByTimeAsync(4_000);

    expect((await result).user).toEqual(user);
    expect(polls).toBe(3);
    expect(shell.callsOf('store_auth_data')).toHaveLength(1);
    expect(console.error).not.toHaveBeenCalled();
  });

  it('gives up after 60 pending polls, about 120 s after the start', async () => {
    backend.onGet(pollUrl).reply(404);
    const outcome = authApi.loginWithGoogle().catch((e: unknown) => e);

    await vi.advanceTimersByTimeAsync(119_999);
    expect(backend.history.get).toHaveLength(59);
    await vi.advanceTimersByTimeAsync(1);
    expect(((await outcome) as Error).message).toBe('Tempo esgotado aguardando o login com Google');
    expect(backend.history.get).toHaveLength(60);
  });

  it('stops at the first failure other than a pending answer', async () => {
    backend.onGet(pollUrl).replyOnce(404).onGet(pollUrl).reply(500);
    const outcome = authApi.loginWithGoogle().catch((e: unknown) => e);

    await vi.advanceTimersByTimeAsync(10_000);
    const error = await outcome;
    expect(axios.isAxiosError(error) && error.response?.status).toBe(500);
    expect(backend.history.get).toHaveLength(2);
  });

  it('ends without polling when the browser cannot be opened', async () => {
    shell.fail('open_url', 'Esquema de URL não permitido: javascript');
    const outcome = authApi.loginWithGoogle().catch((e: unknown) => e);

    await vi.advanceTimersByTimeAsync(10_000);
    expect(await outcome).toBe('Esquema de URL não permitido: javascript');
    expect(backend.history.get).toHaveLength(0);
  });

  it('ends when the init answer is not usable', async () => {
    backend.onPost('/user/auth/google/init').reply(200, { authUrl: 'not a url', state: 's' });
    await expect(authApi.loginWithGoogle()).rejects.toBeInstanceOf(ZodError);
    expect(shell.callsOf('open_url')).toHaveLength(0);
  });
});

describe('logout', () => {
  it('clears the native session and reports a failure to do so', async () => {
    shell.answer('clear_auth_data', null);
    await authApi.logout();
    expect(shell.callsOf('clear_auth_data')).toHaveLength(1);
    shell.fail('clear_auth_data', 'Failed to lock auth state');
    await expect(authApi.logout()).rejects.toThrow('Failed to clear auth data');
  });
});
