// The backend as the page's one client sees it in tests and harness pages: axios-mock-adapter on
// the real `apiClient`, answering the store's loads from the seed. Tests script the changes they
// send (onPut, onPatch, ...) on `mock`; every request is kept in `requests`.
import MockAdapter from 'axios-mock-adapter';
import { apiClient } from '../../account/apiClient';
import type { UserProfile } from '../../account/userService';
import type { Category, GoogleEvent, Schedule, Task } from '../data/records';
import { testUserId } from './records';

export interface PlanningSeed {
  categories?: Category[];
  tasks?: Task[];
  schedules?: Schedule[];
  profile?: Partial<UserProfile>;
  /** Given: the account is connected to Google and these are its events, whatever range is asked. */
  googleEvents?: GoogleEvent[];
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
  mock.onGet('/schedules/google/status').reply(200, { isConnected: seed.googleEvents !== undefined });
  mock.onGet(/^\/schedules\/google\?/).reply(() => [200, seed.googleEvents ?? []]);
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

export interface ScriptedFailure {
  method: 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
  /** The request path, e.g. "/schedules/…". */
  url: string;
  status: number;
}

function parseBody(data: unknown): Record<string, unknown> {
  const body: unknown = typeof data === 'string' ? JSON.parse(data) : data;
  return typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
}

/**
 * Answers the planning changes the way the backend does (new ids for creations, the stored
 * record for status and category changes), failing those listed with their status.
 */
export function answerChangesLikeBackend(
  backend: FakeBackend,
  seed: PlanningSeed = {},
  failures: readonly ScriptedFailure[] = [],
): void {
  const { mock } = backend;
  const byMethod = {
    GET: mock.onGet.bind(mock),
    POST: mock.onPost.bind(mock),
    PUT: mock.onPut.bind(mock),
    PATCH: mock.onPatch.bind(mock),
    DELETE: mock.onDelete.bind(mock),
  };
  // As a pattern, so that the answer for the same path registered below does not replace it
  // (the adapter keeps one handler per identical matcher, the last one).
  const exactly = (url: string) => new RegExp(`^${url.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
  for (const failure of failures) byMethod[failure.method](exactly(failure.url)).reply(failure.status);

  let next = 0x7000;
  const newId = () => `00000000-0000-4000-8000-${(next++).toString(16).padStart(12, '0')}`;
  const now = () => new Date().toISOString();
  const tasks = seed.tasks ?? [];
  const categories = seed.categories ?? [];
  const idAt = (url: string | undefined) => decodeURIComponent(url?.split('/').pop() ?? '');

  mock.onPost('/tasks').reply((config) => {
    const items = parseBody(config.data).tasks;
    return [201, (Array.isArray(items) ? items : []).map((item: object) => ({ ...item, id: newId() }))];
  });
  mock.onPatch(/^\/tasks\/[^/]+$/).reply((config) => {
    const task = tasks.find((candidate) => candidate.id === idAt(config.url));
    const stamp = now();
    return [
      200,
      {
        id: idAt(config.url),
        title: task?.title ?? '',
        group: task?.group ?? '',
        estimate: task?.estimate ?? null,
        createdAt: task?.createdAt ?? stamp,
        updatedAt: stamp,
        ...parseBody(config.data),
      },
    ];
  });
  mock
    .onPut(/^\/tasks\/[^/]+$/)
    .reply((config) => [200, { id: idAt(config.url), ...parseBody(config.data) }]);
  mock.onDelete(/^\/tasks\/[^/]+$/).reply(204);
  mock.onPost('/schedules').reply((config) => {
    const body = parseBody(config.data);
    const stamp = now();
    return [
      201,
      {
        id: newId(),
        userId: testUserId,
        taskId: body.taskId ?? null,
        title: body.title ?? null,
        type: body.type ?? null,
        categoryId: null,
        isCanceled: false,
        startDate: body.startTime,
        endDate: body.endTime,
        createdAt: stamp,
        updatedAt: stamp,
      },
    ];
  });
  mock.onPut(/^\/schedules\/[^/]+$/).reply(200, {});
  mock.onDelete(/^\/schedules\/[^/]+$/).reply(204);
  mock.onPost('/categories').reply((config) => {
    const body = parseBody(config.data);
    const stamp = now();
    return [
      201,
      {
        id: newId(),
        userId: testUserId,
        name: body.name,
        color: body.color ?? null,
        isDefault: false,
        createdAt: stamp,
        updatedAt: stamp,
      },
    ];
  });
  mock.onPatch(/^\/categories\/[^/]+$/).reply((config) => {
    const category = categories.find((candidate) => candidate.id === idAt(config.url));
    return category ? [200, { ...category, ...parseBody(config.data), updatedAt: now() }] : [404];
  });
  mock.onDelete(/^\/categories\/[^/]+$/).reply(204);
}
