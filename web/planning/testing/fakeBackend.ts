// The backend as the page's one client sees it in tests and harness pages: axios-mock-adapter on
// the real `apiClient`, answering the store's loads from the seed. Tests script the changes they
// send (onPut, onPatch, ...) on `mock`; every request is kept in `requests`.
import MockAdapter from 'axios-mock-adapter';
import { apiClient } from '../../account/apiClient';
import type { UserProfile } from '../../account/userService';
import type { Category, Schedule, Task } from '../data/records';
import { testUserId } from './records';

export interface PlanningSeed {
  categories?: Category[];
  tasks?: Task[];
  schedules?: Schedule[];
  profile?: Partial<UserProfile>;
}

export interface SentRequest {
  method: string;
  url: string;
  body: unknown;
}

export interface FakeBackend {
  mock: MockAdapter;
  requests: SentRequest[];
  /** The requests that change something (everything but GET). */
  changes(): SentRequest[];
  restore(): void;
}

export const testProfile: UserProfile = {
  id: testUserId,
  name: 'Ana',
  email: 'ana@example.com',
  phone: null,
  startTime: '08:00',
  endTime: '22:00',
  onboardingCompletedAt: '2026-01-01T10:00:00.000Z',
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
};

export function createFakeBackend(seed: PlanningSeed = {}, options: { delayMs?: number } = {}): FakeBackend {
  const mock = new MockAdapter(apiClient, { delayResponse: options.delayMs ?? 0 });
  const requests: SentRequest[] = [];
  const recorder = apiClient.interceptors.request.use((config) => {
    const body: unknown = typeof config.data === 'string' ? JSON.parse(config.data) : config.data;
    requests.push({ method: (config.method ?? 'get').toUpperCase(), url: config.url ?? '', body });
    return config;
  });
  mock.onGet(`/user/${testUserId}`).reply(200, { ...testProfile, ...seed.profile });
  mock.onGet('/tasks/schedules').reply(() => [200, seed.tasks ?? []]);
  mock.onGet('/categories').reply(() => [200, seed.categories ?? []]);
  mock.onGet('/schedules').reply(() => [200, seed.schedules ?? []]);
  mock.onGet('/schedules/google/status').reply(200, { isConnected: false });
  return {
    mock,
    requests,
    changes: () => requests.filter((request) => request.method !== 'GET'),
    restore: () => {
      mock.restore();
      apiClient.interceptors.request.eject(recorder);
    },
  };
}
