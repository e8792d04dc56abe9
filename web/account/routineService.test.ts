import MockAdapter from 'axios-mock-adapter';
import axios from 'axios';
import { ZodError } from 'zod';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from './apiClient';
import { without } from './testing/fixtures';
import { onboardingCompletionRequest, routineService, type RoutineFields } from './routineService';

let backend: MockAdapter;

const routine = {
  id: '9d8c7b6a-5f4e-4d3c-8b2a-1f0e9d8c7b6a',
  userId: '5f0c7a9e-3c2d-4b1a-8e7f-6a5b4c3d2e1f',
  name: 'Almoço',
  startTime: '12:00',
  endTime: '13:00',
  kind: 'blocked',
  daysOfWeek: [1, 2, 3],
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
};
const fields: RoutineFields = {
  name: 'Almoço',
  startTime: '12:00',
  endTime: '13:00',
  kind: 'blocked',
  daysOfWeek: [],
};

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  setAccessToken('tok');
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  backend.restore();
  vi.restoreAllMocks();
});

describe('routineService', () => {
  it('lists routines of both kinds, reading a missing weekday list as every day', async () => {
    const withoutDays = without(routine, 'daysOfWeek');
    backend.onGet('/user/routines').reply(200, [
      { ...withoutDays, startTime: null, extra: true },
      { ...routine, kind: 'preference' },
    ]);
    const [first, second] = await routineService.list();
    expect(first).toEqual({ ...withoutDays, startTime: null, daysOfWeek: [] });
    expect(second?.kind).toBe('preference');
  });

  it.each([
    ['a missing id', { id: undefined }],
    ['an unknown kind', { kind: 'focus' }],
    ['a weekday outside 0..6', { daysOfWeek: [0, 7] }],
    ['a time that is not HH:MM', { startTime: '9h' }],
  ])('fails the whole list for one routine with %s', async (_, change) => {
    backend.onGet('/user/routines').reply(200, [routine, { ...routine, ...change }]);
    await expect(routineService.list()).rejects.toBeInstanceOf(ZodError);
  });

  it('creates, updates and removes with the five fields and the bearer token', async () => {
    backend.onPost('/user/routines').reply(201, routine);
    backend.onPatch(`/user/routines/${routine.id}`).reply(200, routine);
    backend.onDelete(`/user/routines/${routine.id}`).reply(204);

    expect(await routineService.create(fields)).toEqual(routine);
    expect(await routineService.update(routine.id, fields)).toEqual(routine);
    await routineService.remove(routine.id);

    for (const request of [...backend.history.post!, ...backend.history.patch!]) {
      expect(JSON.parse(request.data)).toEqual(fields);
      expect(request.headers?.Authorization).toBe('Bearer tok');
    }
    expect(backend.history.delete).toHaveLength(1);
  });

  it('hands an HTTP failure to the caller with its status and body', async () => {
    backend.onPost('/user/routines').reply(422, { message: 'Horário inválido' });
    const error = await routineService.create(fields).catch((e: unknown) => e);
    expect(axios.isAxiosError(error) && error.response?.data).toEqual({ message: 'Horário inválido' });
  });
});

describe('onboarding completion', () => {
  it.each([
    [
      { dayStartTime: '07:00', dayEndTime: '23:00', routines: [fields], markComplete: true },
      { dayStartTime: '07:00', dayEndTime: '23:00', routines: [fields], skipped: false, markComplete: true },
    ],
    [
      { dayStartTime: '', dayEndTime: '', routines: [], markComplete: false },
      { routines: [], skipped: false, markComplete: false },
    ],
  ])('sends %o in key order as %o and returns the answer unchecked', async (input, sent) => {
    const answer = { startTime: '07:00', endTime: '23:00', onboardingCompletedAt: null, other: 1 };
    backend.onPost('/user/onboarding/complete').reply(200, answer);

    expect(await routineService.completeOnboarding(onboardingCompletionRequest(input))).toEqual(answer);
    const body = backend.history.post![0]!.data as string;
    expect(body).toBe(JSON.stringify(sent));
  });
});
