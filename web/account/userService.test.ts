import MockAdapter from 'axios-mock-adapter';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from './apiClient';
import { profile, without } from './testing/fixtures';
import { ProfileNotFoundError, userService } from './userService';

let backend: MockAdapter;

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  setAccessToken('tok');
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  backend.restore();
  vi.restoreAllMocks();
});

describe('userService', () => {
  it('reads a profile with the bearer token and drops unknown members', async () => {
    backend.onGet(`/user/${profile.id}`).reply(200, { ...profile, passwordHash: 'x' });
    expect(await userService.getUserById(profile.id)).toEqual(profile);
    expect(backend.history.get![0]!.headers?.Authorization).toBe('Bearer tok');
  });

  it.each([
    ['a server error', () => backend.onGet(`/user/${profile.id}`).reply(500)],
    [
      'a profile without createdAt',
      () => backend.onGet(`/user/${profile.id}`).reply(200, without(profile, 'createdAt')),
    ],
  ])('turns %s into "Failed to fetch user data"', async (_, script) => {
    script();
    await expect(userService.getUserById(profile.id)).rejects.toThrow('Failed to fetch user data');
    expect(console.error).toHaveBeenCalledWith('Error fetching user:', expect.anything());
  });

  it('tells a 404 apart, with the same message', async () => {
    backend.onGet(`/user/${profile.id}`).reply(404, { message: 'User not found' });
    const failed = userService.getUserById(profile.id);
    await expect(failed).rejects.toBeInstanceOf(ProfileNotFoundError);
    await expect(failed).rejects.toThrow('Failed to fetch user data');
  });

  it('patches the signed-in user and reports a failure as "Failed to update user"', async () => {
    backend.onPatch('/user').replyOnce(200, { ...profile, name: 'Bia' });
    expect((await userService.updateMe({ name: 'Bia' })).name).toBe('Bia');
    expect(JSON.parse(backend.history.patch![0]!.data)).toEqual({ name: 'Bia' });

    backend.onPatch('/user').reply(400, { message: 'Nome inválido' });
    await expect(userService.updateMe({ name: '' })).rejects.toThrow('Failed to update user');
    expect(console.error).toHaveBeenCalledWith('Error updating user:', {
      method: 'PATCH',
      url: '/user',
      status: 400,
    });
  });
});
