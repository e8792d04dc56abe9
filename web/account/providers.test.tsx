import MockAdapter from 'axios-mock-adapter';
import { act, render, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bridge, setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { apiClient, setAccessToken } from './apiClient';
import { closeFocusWindowForSignOut } from '../planning/focus/closeFocusWindowForSignOut';
import { AuthProvider, useAuth } from './AuthProvider';
import { profile, sessionUser, userId } from './testing/fixtures';
import { UserProvider, useUser } from './UserProvider';
import { deferred } from '../shell/testing/deferred';
import { tearDownShellTest } from '../shell/testing/shellTeardown';

let shell: FakeShell;
let backend: MockAdapter;
// What the native side holds, as its session commands keep it.
let nativeSession: unknown = null;

const storedSession = { token: 'stored-token', refresh_token: 'ref', user: sessionUser };
const profileUrl = `/user/${userId}`;

function wrapper({ children }: { children: ReactNode }) {
  return (
    // The sign-out step the root hands in, so that signing out is tested as the page runs it.
    <AuthProvider beforeSignOut={closeFocusWindowForSignOut}>
      <UserProvider>{children}</UserProvider>
    </AuthProvider>
  );
}

function renderAccount() {
  return renderHook(() => ({ auth: useAuth(), profile: useUser() }), { wrapper });
}

const authEvents = () => shell.bus.emitted.filter((e) => e.event === 'auth-token-changed');
const signOutCommands = ['is_task_window_open', 'close_task_window', 'clear_auth_data'];
const signOutOrder = () =>
  shell.calls.map((call) => call.name).filter((name) => signOutCommands.includes(name));

beforeEach(() => {
  shell = createFakeShell();
  nativeSession = null;
  shell.answer('get_auth_data', () => nativeSession);
  shell.answer('store_auth_data', ({ token, refreshToken, user }: Record<string, unknown>) => {
    nativeSession = { token, refresh_token: refreshToken, user };
    return null;
  });
  shell.answer('clear_auth_data', () => {
    nativeSession = null;
    return null;
  });
  shell.answer('is_task_window_open', false);
  shell.answer('close_task_window', null);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(null);
  localStorage.clear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => tearDownShellTest(backend));

describe('starting up', () => {
  it('with a stored session: loading, then the stored user, its token, and one profile load', async () => {
    nativeSession = storedSession;
    backend.onGet(profileUrl).reply(200, profile);
    const { result } = renderAccount();

    expect(result.current.auth.isLoading).toBe(true);
    expect(result.current.profile.isLoading).toBe(true);
    await waitFor(() => expect(result.current.profile.user).toEqual(profile));

    expect(result.current.auth).toMatchObject({
      user: sessionUser,
      isAuthenticated: true,
      isLoading: false,
    });
    expect(result.current.profile.isLoading).toBe(false);
    expect(backend.history.get).toHaveLength(1);
    expect(backend.history.get![0]!.headers?.Authorization).toBe('Bearer stored-token');
  });

  it('without a session: signed out and no profile request', async () => {
    const { result } = renderAccount();
    await waitFor(() => expect(result.current.auth.isLoading).toBe(false));
    expect(result.current.auth.user).toBeNull();
    expect(result.current.profile).toMatchObject({ user: null, isLoading: false });
    expect(backend.history.get).toHaveLength(0);
  });

  it('reads a failing shell as signed out', async () => {
    shell.fail('get_auth_data', 'Failed to lock auth state');
    const { result } = renderAccount();
    await waitFor(() => expect(result.current.auth.isLoading).toBe(false));
    expect(result.current.auth.isAuthenticated).toBe(false);
  });
});

describe('keeping windows in step', () => {
  it('re-reads the session on "auth-token-changed" from any window and reloads the profile', async () => {
    nativeSession = storedSession;
    backend.onGet(profileUrl).reply(200, profile);
    const { result } = renderAccount();
    await waitFor(() => expect(result.current.profile.user).toEqual(profile));

    nativeSession = { ...storedSession, token: 'renewed-token' };
    act(() => shell.bus.deliver('auth-token-changed', {}));

    await waitFor(() => expect(backend.history.get).toHaveLength(2));
    expect(backend.history.get![1]!.headers?.Authorization).toBe('Bearer renewed-token');
    expect(result.current.auth.isLoading).toBe(false);

    nativeSession = null;
    act(() => shell.bus.deliver('auth-token-changed', {}));
    await waitFor(() => expect(result.current.auth.user).toBeNull());
    expect(result.current.profile.user).toBeNull();
  });
});

describe('signing in', () => {
  const loginAnswer = { access_token: 'new-token', refresh_token: 'ref', user: sessionUser };

  it('login stores the session, takes its token, tells every window, and loads the profile', async () => {
    backend.onPost('/user/login').reply(200, loginAnswer);
    backend.onGet(profileUrl).reply(200, profile);
    const { result } = renderAccount();
    await waitFor(() => expect(result.current.auth.isLoading).toBe(false));

    await act(() => result.current.auth.login('ana@example.com', 'secret'));

    expect(result.current.auth.user).toEqual(sessionUser);
    expect(shell.callsOf('store_auth_data')).toHaveLength(1);
    expect(authEvents()).toHaveLength(1);
    await waitFor(() => expect(result.current.profile.user).toEqual(profile));
    expect(backend.history.get![0]!.headers?.Authorization).toBe('Bearer new-token');
  });

  it('register followed by a failing login reaches the caller and leaves the user signed out', async () => {
    backend.onPost('/user').reply(201, {
      ...sessionUser,
      createdAt: '2025-01-01T00:00:00Z',
      updatedAt: '2025-01-01T00:00:00Z',
    });
    backend.onPost('/user/login').reply(401, { message: 'E-mail ou senha incorretos.' });
    const { result } = renderAccount();
    await waitFor(() => expect(result.current.auth.isLoading).toBe(false));

    const failure = await act(() =>
      result.current.auth.register('Ana', 'ana@example.com', 'secret1', null).catch((e: unknown) => e),
    );

    expect((failure as { response?: { status: number } }).response?.status).toBe(401);
    expect(JSON.parse(backend.history.post![0]!.data)).toMatchObject({ bio: null });
    expect(result.current.auth.isAuthenticated).toBe(false);
    expect(shell.callsOf('store_auth_data')).toHaveLength(0);
    expect(authEvents()).toHaveLength(0);
  });
});

describe('signing out', () => {
  async function signedInAccount() {
    nativeSession = storedSession;
    backend.onGet(profileUrl).reply(200, profile);
    const account = renderAccount();
    await waitFor(() => expect(account.result.current.profile.user).toEqual(profile));
    return account;
  }

  it('with the focus window open: removes the active task, hides the window, then clears the session', async () => {
    const { result } = await signedInAccount();
    localStorage.setItem('activeTaskData', '{"id":"t1"}');
    shell.answer('is_task_window_open', true);
    let recordWhenHidden: string | null = 'not hidden';
    shell.answer('close_task_window', () => {
      recordWhenHidden = localStorage.getItem('activeTaskData');
      return null;
    });

    await act(() => result.current.auth.logout());

    expect(recordWhenHidden).toBeNull();
    expect(signOutOrder()).toEqual(signOutCommands);
    expect(result.current.auth.user).toBeNull();
    expect(result.current.profile.user).toBeNull();
    expect(authEvents()).toHaveLength(1);
    // The token is gone from the client.
    backend.onGet('/tasks').reply((config) => [200, config.headers?.Authorization ?? null]);
    expect((await apiClient.get('/tasks')).data).toBeNull();
  });

  // The hidden focus window still re-reads the record: left in place, it would time the previous
  // user's task out on the next user's desktop.
  it.each([
    ['hidden', () => shell.answer('is_task_window_open', false)],
    ['not answering', () => shell.fail('is_task_window_open', 'event loop gone')],
  ])('with the focus window %s: removes the active task too, hiding nothing', async (_, focusWindow) => {
    const { result } = await signedInAccount();
    localStorage.setItem('activeTaskData', '{"id":"t1"}');
    focusWindow();

    await act(() => result.current.auth.logout());

    expect(localStorage.getItem('activeTaskData')).toBeNull();
    expect(shell.callsOf('close_task_window')).toHaveLength(0);
    expect(result.current.auth.isAuthenticated).toBe(false);
  });

  it('goes on when the focus window cannot be asked, and stops only if the session stays', async () => {
    const { result } = await signedInAccount();
    shell.fail('is_task_window_open', 'event loop gone');
    shell.fail('clear_auth_data', 'Failed to lock auth state');

    await expect(act(() => result.current.auth.logout())).rejects.toThrow('Failed to clear auth data');
    expect(result.current.auth.isAuthenticated).toBe(true);
    expect(authEvents()).toHaveLength(0);
  });
});

describe('signing out in a window that renews its page', () => {
  function renderRenewingAccount() {
    return renderHook(() => useAuth(), {
      wrapper: ({ children }: { children: ReactNode }) => (
        <AuthProvider beforeSignOut={closeFocusWindowForSignOut} renewPageAfterSignOut={bridge.renewPage}>
          {children}
        </AuthProvider>
      ),
    });
  }

  it('tells the other windows first, then asks for a fresh page and shows as starting until it comes', async () => {
    nativeSession = storedSession;
    let eventsWhenRenewing = -1;
    shell.answer('window.renew_page', () => {
      eventsWhenRenewing = authEvents().length;
      return null;
    });
    const { result } = renderRenewingAccount();
    await waitFor(() => expect(result.current.isAuthenticated).toBe(true));

    await act(() => result.current.logout());

    expect(eventsWhenRenewing).toBe(1);
    expect(shell.callsOf('window.renew_page')).toHaveLength(1);
    expect(result.current.user).toBeNull();
    expect(result.current.isLoading).toBe(true);
    expect(nativeSession).toBeNull();
  });

  it('signs out in place when the page cannot be renewed', async () => {
    nativeSession = storedSession;
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    shell.fail('window.renew_page', 'the operation window.renew_page is not allowed');
    const { result } = renderRenewingAccount();
    await waitFor(() => expect(result.current.isAuthenticated).toBe(true));

    await act(() => result.current.logout());

    expect(result.current.user).toBeNull();
    expect(result.current.isLoading).toBe(false);
    expect(authEvents()).toHaveLength(1);
  });
});

describe('profile loading', () => {
  it('keeps the previous profile and reports the error when a reload fails validation', async () => {
    nativeSession = storedSession;
    backend.onGet(profileUrl).replyOnce(200, profile);
    const { result } = renderAccount();
    await waitFor(() => expect(result.current.profile.user).toEqual(profile));

    backend.onGet(profileUrl).reply(200, { ...profile, createdAt: undefined });
    await act(() => result.current.profile.refreshUser());

    expect(result.current.profile.error).toBe('Failed to fetch user data');
    expect(result.current.profile.user).toEqual(profile);
    expect(result.current.profile.isLoading).toBe(false);
  });

  it('ignores an answer that arrives after the user signed out', async () => {
    nativeSession = storedSession;
    const answer = deferred<[number, unknown]>();
    backend.onGet(profileUrl).reply(() => answer.promise);
    const { result } = renderAccount();
    await waitFor(() => expect(backend.history.get).toHaveLength(1));

    nativeSession = null;
    act(() => shell.bus.deliver('auth-token-changed', {}));
    await waitFor(() => expect(result.current.auth.user).toBeNull());
    await act(async () => answer.resolve([200, profile]));

    expect(result.current.profile.user).toBeNull();
    expect(result.current.profile.isLoading).toBe(false);
  });

  it('lets only the latest of two overlapping loads install its answer', async () => {
    nativeSession = storedSession;
    const slow = deferred<[number, unknown]>();
    backend
      .onGet(profileUrl)
      .replyOnce(() => slow.promise)
      .onGet(profileUrl)
      .reply(200, { ...profile, name: 'Ana Maria' });
    const { result } = renderAccount();
    await waitFor(() => expect(backend.history.get).toHaveLength(1));

    act(() => shell.bus.deliver('auth-token-changed', {}));
    await waitFor(() => expect(result.current.profile.user?.name).toBe('Ana Maria'));
    await act(async () => slow.resolve([200, profile]));

    expect(result.current.profile.user?.name).toBe('Ana Maria');
  });

  it('keeps a profile handed over with setUser against an older answer still on its way', async () => {
    nativeSession = storedSession;
    const stale = deferred<[number, unknown]>();
    backend.onGet(profileUrl).reply(() => stale.promise);
    const { result } = renderAccount();
    await waitFor(() => expect(backend.history.get).toHaveLength(1));

    const completed = { ...profile, onboardingCompletedAt: '2025-02-01T09:00:00.000Z' };
    act(() => result.current.profile.setUser(completed));
    await act(async () => stale.resolve([200, { ...profile, onboardingCompletedAt: null }]));

    expect(result.current.profile.user).toEqual(completed);
    expect(result.current.profile.isLoading).toBe(false);
  });
});

describe('hooks outside their providers', () => {
  it.each([
    ['useAuth', () => useAuth(), 'useAuth must be used within an AuthProvider'],
    ['useUser', () => useUser(), 'useUser must be used within a UserProvider'],
  ])('%s throws its message', (_, hook, message) => {
    function Probe() {
      hook();
      return null;
    }
    expect(() => render(<Probe />)).toThrow(message);
  });
});
