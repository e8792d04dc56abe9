import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { authStore } from './authStore';

let shell: FakeShell;
const user = { id: 'u1', name: 'Ana', email: 'ana@example.com' };

beforeEach(() => {
  shell = createFakeShell();
  setShellForTests(shell);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setShellForTests(null);
  vi.restoreAllMocks();
});

describe('authStore', () => {
  it('stores the session under the argument names the shell reads', async () => {
    shell.answer('store_auth_data', null);
    await authStore.storeAuthData('acc', 'ref', user);
    expect(shell.callsOf('store_auth_data')[0]?.args).toEqual({
      token: 'acc',
      refreshToken: 'ref',
      user,
    });
  });

  it('reads the stored session, or null when there is none', async () => {
    const record = { token: 'acc', refresh_token: 'ref', user };
    shell.answer('get_auth_data', record);
    expect(await authStore.getAuthData()).toEqual(record);
    shell.answer('get_auth_data', null);
    expect(await authStore.getAuthData()).toBeNull();
  });

  it.each([
    ['a failing shell', () => shell.fail('get_auth_data', 'Failed to lock auth state')],
    ['a malformed record', () => shell.answer('get_auth_data', { token: 'acc', user })],
  ])('reads %s as signed out and logs it', async (_, script) => {
    script();
    expect(await authStore.getAuthData()).toBeNull();
    expect(console.error).toHaveBeenCalledWith('Error getting auth data:', expect.anything());
  });

  it('answers the renewed token, or null when the shell answered nothing', async () => {
    shell.answer('refresh_access_token', 'fresh');
    expect(await authStore.refreshAccessToken()).toBe('fresh');
    shell.answer('refresh_access_token', null);
    expect(await authStore.refreshAccessToken()).toBeNull();
  });

  it.each([
    ['storeAuthData', 'store_auth_data', 'Error storing auth data:', 'Failed to store auth data'],
    [
      'refreshAccessToken',
      'refresh_access_token',
      'Error refreshing access token:',
      'Failed to refresh access token',
    ],
    ['clearAuthData', 'clear_auth_data', 'Error clearing auth data:', 'Failed to clear auth data'],
  ] as const)(
    '%s logs the native error and throws only the fixed text',
    async (method, command, logged, thrown) => {
      shell.fail(command, 'Refresh token failed with status: 401 Unauthorized');
      const call = method === 'storeAuthData' ? authStore.storeAuthData('a', 'r', user) : authStore[method]();
      const error = (await call.catch((e: unknown) => e)) as Error;
      expect(error.message).toBe(thrown);
      expect(console.error).toHaveBeenCalledWith(
        logged,
        'Refresh token failed with status: 401 Unauthorized',
      );
    },
  );
});
