import MockAdapter from 'axios-mock-adapter';
import axios from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../../account/apiClient';
import { audioService } from '../../shell/notifications/audioService';
import { notificationService } from '../../shell/notifications/notificationService';
import { categoryService } from './categoryService';
import { NoAnswerError, NotFoundError } from './failure';
import { googleCalendarService } from './googleCalendarService';
import { scheduleService } from './scheduleService';
import { taskService } from './taskService';

const UUID = '7f1c2f4e-1b2a-4c3d-8e9f-0a1b2c3d4e5f';
const USER = '11111111-2222-4333-8444-555555555555';
const stamp = '2026-12-16T10:00:00.000Z';

const schedule = {
  id: 's1',
  userId: USER,
  taskId: null,
  title: 'Reunião',
  type: 'Trabalho',
  startDate: stamp,
  endDate: stamp,
  createdAt: stamp,
  updatedAt: stamp,
};
const task = {
  id: UUID,
  userId: USER,
  title: 'Ler',
  group: 'Saúde',
  categoryId: null,
  type: 'standard',
  estimate: null,
  status: 'ToDo',
  comment: null,
  conclusionDate: null,
  createdAt: stamp,
  updatedAt: stamp,
  schedule: {
    id: 's2',
    startDate: stamp,
    endDate: stamp,
    categoryId: null,
    createdAt: stamp,
    updatedAt: stamp,
  },
};
const googleEvent = { id: 'google-1', title: 'Almoço', startDate: stamp, endDate: stamp };
const category = { id: UUID, userId: USER, name: 'Saúde', color: 'teal', createdAt: stamp, updatedAt: stamp };
const statusAnswer = {
  id: UUID,
  title: 'x',
  group: 'g',
  status: 'Completed',
  createdAt: stamp,
  updatedAt: stamp,
};

let backend: MockAdapter;

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  setAccessToken('token-1');
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(audioService, 'playTaskCompleted').mockResolvedValue(undefined);
  vi.spyOn(notificationService, 'notify').mockResolvedValue(undefined);
});

afterEach(() => {
  backend.restore();
  vi.restoreAllMocks();
});

interface Row {
  name: string;
  call: () => Promise<unknown>;
  method: 'get' | 'post' | 'put' | 'patch' | 'delete';
  url: string;
  body?: unknown;
  answer?: unknown;
  result?: unknown;
}

const rows: Row[] = [
  {
    name: 'createTasks',
    call: () =>
      taskService.createTasks([{ title: 'a', group: 'g', type: 'quick', estimate: null, status: 'ToDo' }]),
    method: 'post',
    url: '/tasks',
    body: { tasks: [{ title: 'a', group: 'g', type: 'quick', estimate: null, status: 'ToDo' }] },
    answer: [{ id: 'n1', title: 'a' }, { id: 'n2' }],
    result: ['n1', 'n2'],
  },
  {
    name: 'getTasksWithSchedules',
    call: () => taskService.getTasksWithSchedules(),
    method: 'get',
    url: '/tasks/schedules',
    answer: [task],
    result: [task],
  },
  {
    name: 'updateTaskStatus (estimate null accepted)',
    call: () => taskService.updateTaskStatus(UUID, 'ToDo'),
    method: 'patch',
    url: `/tasks/${UUID}`,
    body: { status: 'ToDo' },
    answer: { ...statusAnswer, status: 'ToDo', estimate: null, extra: 1 },
    result: { ...statusAnswer, status: 'ToDo', estimate: null },
  },
  {
    name: 'updateTask',
    call: () => taskService.updateTask('a/b', { title: 'x' }),
    method: 'put',
    url: '/tasks/a%2Fb',
    body: { title: 'x' },
  },
  { name: 'deleteTask', call: () => taskService.deleteTask(UUID), method: 'delete', url: `/tasks/${UUID}` },
  {
    name: 'getSchedules',
    call: () => scheduleService.getSchedules(),
    method: 'get',
    url: '/schedules',
    answer: [schedule],
    result: [{ ...schedule, isCanceled: false }],
  },
  {
    name: 'createSchedule without an empty title',
    call: () => scheduleService.createSchedule({ startTime: stamp, endTime: stamp, taskId: 't1', title: '' }),
    method: 'post',
    url: '/schedules',
    body: { startTime: stamp, endTime: stamp, taskId: 't1' },
    answer: schedule,
  },
  {
    name: 'updateScheduleDates with nothing',
    call: () => scheduleService.updateScheduleDates('s1', {}),
    method: 'put',
    url: '/schedules/s1',
    body: {},
  },
  {
    name: 'deleteSchedule',
    call: () => scheduleService.deleteSchedule('s1'),
    method: 'delete',
    url: '/schedules/s1',
  },
  {
    name: 'listCategories',
    call: () => categoryService.listCategories(),
    method: 'get',
    url: '/categories',
    answer: [category],
    result: [{ ...category, isDefault: false }],
  },
  {
    name: 'createCategory without colour',
    call: () => categoryService.createCategory('Saúde'),
    method: 'post',
    url: '/categories',
    body: { name: 'Saúde' },
    answer: category,
  },
  {
    name: 'renameCategory',
    call: () => categoryService.renameCategory(UUID, 'Lar'),
    method: 'patch',
    url: `/categories/${UUID}`,
    body: { name: 'Lar' },
    answer: category,
  },
  {
    name: 'setCategoryColor',
    call: () => categoryService.setCategoryColor(UUID, 'red'),
    method: 'patch',
    url: `/categories/${UUID}`,
    body: { color: 'red' },
    answer: category,
  },
  {
    name: 'setDefault',
    call: () => categoryService.setDefault(UUID, true),
    method: 'patch',
    url: `/categories/${UUID}`,
    body: { isDefault: true },
    answer: category,
  },
  {
    name: 'deleteCategory',
    call: () => categoryService.deleteCategory(UUID),
    method: 'delete',
    url: `/categories/${UUID}`,
  },
  {
    name: 'connectGoogle',
    call: () => googleCalendarService.connectGoogle(),
    method: 'get',
    url: '/schedules/google/connect',
    answer: { authUrl: 'https://x' },
    result: { authUrl: 'https://x' },
  },
  {
    name: 'getConnectionStatus',
    call: () => googleCalendarService.getConnectionStatus(),
    method: 'get',
    url: '/schedules/google/status',
    answer: { isConnected: true },
  },
  {
    name: 'getGoogleEvents without dates',
    call: () => googleCalendarService.getGoogleEvents(),
    method: 'get',
    url: '/schedules/google?',
    answer: [],
  },
  {
    name: 'getGoogleEvents with dates',
    call: () => googleCalendarService.getGoogleEvents('2026-12-14T03:00:00.000Z', '2026-12-21T02:59:59.999Z'),
    method: 'get',
    url: '/schedules/google?startDate=2026-12-14T03%3A00%3A00.000Z&endDate=2026-12-21T02%3A59%3A59.999Z',
    answer: [],
  },
  {
    name: 'listAvailableCalendars',
    call: () => googleCalendarService.listAvailableCalendars(),
    method: 'get',
    url: '/schedules/google/calendars',
    answer: [],
  },
  {
    name: 'updateSelectedCalendars',
    call: () => googleCalendarService.updateSelectedCalendars([]),
    method: 'put',
    url: '/schedules/google/calendars',
    body: { calendarIds: [] },
  },
  {
    name: 'disconnectGoogle',
    call: () => googleCalendarService.disconnectGoogle(),
    method: 'delete',
    url: '/schedules/google/disconnect',
  },
];

describe('planning services: requests', () => {
  it.each(rows)('$name', async (row) => {
    backend.onAny().reply(200, row.answer ?? {});
    const result = await row.call();
    const sent = backend.history[row.method]?.[0];
    expect(sent?.url).toBe(row.url);
    expect(sent?.headers?.Authorization).toBe('Bearer token-1');
    if (row.body !== undefined) expect(JSON.parse(sent?.data as string)).toEqual(row.body);
    if (row.result !== undefined) expect(result).toEqual(row.result);
  });
});

describe('planning services: lists read record by record', () => {
  const lists = [
    {
      name: 'tasks',
      call: () => taskService.getTasksWithSchedules(),
      good: task,
      bad: [
        { ...task, id: 'bad-start', schedule: { ...task.schedule, startDate: 'nope' } },
        { ...task, id: 'bad-status', status: 'Done' },
        { ...task, id: 'bad-title', title: 7 },
        { ...task, id: undefined },
      ],
      thrown: 'Failed to fetch tasks with schedules',
    },
    {
      name: 'schedules',
      call: () => scheduleService.getSchedules(),
      good: { ...schedule, isCanceled: false },
      bad: [
        { ...schedule, id: 'bad-task-key', taskId: undefined },
        { ...schedule, id: 'bad-end', endDate: '2026-13-45' },
      ],
      thrown: 'Failed to fetch schedules',
    },
    {
      name: 'schedules without tasks',
      call: () => scheduleService.getSchedulesWithoutTasks(),
      good: { ...schedule, isCanceled: false },
      bad: [
        { ...schedule, id: 'bad-task-key', taskId: undefined },
        { ...schedule, id: 'bad-end', endDate: '2026-13-45' },
        { ...schedule, id: 'bad-task', taskId: 7 },
      ],
      thrown: 'Failed to fetch schedules',
    },
    {
      name: 'Google events',
      call: () => googleCalendarService.getGoogleEvents(),
      good: googleEvent,
      bad: [
        { ...googleEvent, id: 'bad-date', startDate: 'amanhã' },
        { ...googleEvent, id: 'bad-end', endDate: null },
      ],
      thrown: undefined,
    },
  ];

  it.each(lists)('$name: a record that cannot be read is left out, logged by its id alone', async (list) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    backend.onAny().reply(200, [list.bad[0], list.good, ...list.bad.slice(1)]);
    expect(await list.call()).toEqual([list.good]);
    expect(warn).toHaveBeenCalledTimes(list.bad.length);
    const logged = warn.mock.calls.map((call) => call.slice(1));
    expect(logged).toEqual(list.bad.map((record) => [record.id ?? '(sem id)']));
  });

  const shapes: [string, (mock: MockAdapter) => void][] = [
    ['a number', (mock) => mock.onAny().reply(200, 42)],
    ['a cut body', (mock) => mock.onAny().reply(200, '[{"id":"a","title":"Le')],
    ['a list holding null', (mock) => mock.onAny().reply(200, [null])],
    ['a list holding a list', (mock) => mock.onAny().reply(200, [[]])],
    ['a list holding a text', (mock) => mock.onAny().reply(200, ['tarefa'])],
    ['an object', (mock) => mock.onAny().reply(200, { items: [] })],
  ];
  describe.each(lists)('$name', (list) => {
    it.each(shapes)('an answer of %s fails the whole load', async (_, answer) => {
      answer(backend);
      const failure = await list.call().catch((error: unknown) => error);
      expect(failure).toBeInstanceOf(Error);
      if (list.thrown) expect(failure).toEqual(new Error(list.thrown));
    });
  });
});

describe('planning services: the schedules without tasks', () => {
  // A task's block is dropped for its task alone, however the rest of it reads.
  const cases: [string, Record<string, unknown>, 'kept' | 'dropped' | 'logged'][] = [
    ['a schedule of no task', schedule, 'kept'],
    ['a schedule whose task is an empty text', { ...schedule, taskId: '' }, 'kept'],
    ["a task's block", { ...schedule, taskId: 't1' }, 'dropped'],
    ["a task's block with a broken end", { ...schedule, taskId: 't1', endDate: 'nope' }, 'dropped'],
    ["a task's block without dates", { id: 's9', taskId: 't1' }, 'dropped'],
    ['a schedule of no task with a broken end', { ...schedule, endDate: 'nope' }, 'logged'],
    ['a schedule of an unreadable task', { ...schedule, taskId: 7 }, 'logged'],
  ];
  it.each(cases)('%s: %s', async (_, record, fate) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    backend.onGet('/schedules').reply(200, [record]);
    const read = await scheduleService.getSchedulesWithoutTasks();
    expect(read).toEqual(fate === 'kept' ? [{ ...record, isCanceled: false }] : []);
    expect(warn).toHaveBeenCalledTimes(fate === 'logged' ? 1 : 0);
  });

  it('keeps the order of the schedules of no task among the blocks it drops', async () => {
    const free = (id: string) => ({ ...schedule, id });
    const block = (id: string) => ({ ...schedule, id, taskId: `t-${id}` });
    backend.onGet('/schedules').reply(200, [block('b1'), free('f1'), block('b2'), free('f2'), free('f3')]);
    const read = await scheduleService.getSchedulesWithoutTasks();
    expect(read.map((item) => item.id)).toEqual(['f1', 'f2', 'f3']);
  });
});

describe('planning services: the optional fields of a task', () => {
  const optional = { categoryId: 'c1', estimate: 30, comment: 'nota', conclusionDate: stamp };
  // The task as a backend that leaves the optional fields out would send it.
  const leftOut = () => {
    const sent: Record<string, unknown> = { ...task, schedule: { ...task.schedule } };
    for (const key of Object.keys(optional)) delete sent[key];
    delete (sent.schedule as Record<string, unknown>).categoryId;
    return sent;
  };
  it.each([
    ['left out', leftOut(), { ...task }],
    ['null', { ...task }, { ...task }],
    [
      'given',
      { ...task, ...optional, schedule: { ...task.schedule, categoryId: 'c1' } },
      { ...task, ...optional, schedule: { ...task.schedule, categoryId: 'c1' } },
    ],
  ])('read as the backend sent them when %s, null when left out', async (_, sent, read) => {
    backend.onAny().reply(200, [sent]);
    expect(await taskService.getTasksWithSchedules()).toEqual([read]);
  });
});

describe('planning services: validation and failures', () => {
  it.each([
    [
      'a category with a non-UUID id',
      () => categoryService.listCategories(),
      [{ ...category, id: 'c1' }],
      'Failed to fetch categories',
    ],
    [
      'a status answer without a UUID',
      () => taskService.updateTaskStatus(UUID, 'Completed'),
      { ...statusAnswer, id: 'x' },
      'Failed to update task status',
    ],
  ])('%s fails with the fixed text', async (_name, call, answer, text) => {
    backend.onAny().reply(200, answer);
    await expect(call()).rejects.toThrow(new Error(text));
  });

  it('hides the HTTP status of task and schedule failures behind the fixed text', async () => {
    backend.onAny().reply(500, { message: 'boom' });
    const failure = await taskService.deleteTask(UUID).catch((error: unknown) => error);
    expect(failure).toEqual(new Error('Failed to delete task'));
    expect(axios.isAxiosError(failure)).toBe(false);
  });

  it.each([
    ['times out', (mock: MockAdapter) => mock.onAny().timeout(), true],
    ['reaches no server', (mock: MockAdapter) => mock.onAny().networkError(), true],
    ['is answered 500', (mock: MockAdapter) => mock.onAny().reply(500, {}), false],
  ])('tells a call that %s apart: its outcome is unknown (%s)', async (_, answer, unknown) => {
    answer(backend);
    const failure = await taskService.createTasks([]).catch((error: unknown) => error);
    expect(failure).toHaveProperty('message', 'Failed to create tasks');
    expect(failure instanceof NoAnswerError).toBe(unknown);
  });

  it('tells a 404 apart behind the same fixed text', async () => {
    backend.onPatch(`/tasks/${UUID}`).reply(404, { message: 'not found' });
    const failure = await taskService.updateTaskStatus(UUID, 'Completed').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(NotFoundError);
    expect(failure).toHaveProperty('message', 'Failed to update task status');
  });

  it('lets a 409 on category delete keep its status', async () => {
    backend.onDelete(`/categories/${UUID}`).reply(409, { message: 'em uso' });
    const failure = await categoryService.deleteCategory(UUID).catch((error: unknown) => error);
    expect(axios.isAxiosError(failure) && failure.response?.status).toBe(409);
  });

  it('hands a Google 403 body to the caller unchanged', async () => {
    backend.onGet(/\/schedules\/google/).reply(403, { code: 'GOOGLE_REAUTH_REQUIRED' });
    const failure = await googleCalendarService.getGoogleEvents().catch((error: unknown) => error);
    expect(axios.isAxiosError(failure) && failure.response?.data).toEqual({ code: 'GOOGLE_REAUTH_REQUIRED' });
  });

  it('never sends a temporary id to the backend', async () => {
    backend.onAny().reply(200, {});
    await expect(taskService.deleteTask('temp-1234')).rejects.toThrow('Failed to delete task');
    await expect(categoryService.renameCategory('temp-1234', 'x')).rejects.toThrow('has not been saved yet');
    await expect(
      scheduleService.createSchedule({ startTime: stamp, endTime: stamp, taskId: 'temp-1' }),
    ).rejects.toThrow('Failed to create schedule');
    expect(backend.history.delete).toHaveLength(0);
    expect(backend.history.patch).toHaveLength(0);
    expect(backend.history.post).toHaveLength(0);
  });

  it('never logs the request itself (it carries the bearer token)', async () => {
    backend.onAny().reply(500, {});
    await taskService.getTasksWithSchedules().catch(() => {});
    expect(JSON.stringify(vi.mocked(console.error).mock.calls)).not.toContain('token-1');
  });
});

describe('completing a task', () => {
  it.each([
    [
      'stored',
      200,
      { id: UUID, title: 'T', group: 'G', status: 'Completed', createdAt: stamp, updatedAt: stamp },
      1,
    ],
    ['stored, with an answer of another shape', 200, { id: 'x' }, 1],
    ['refused', 500, {}, 0],
  ])('a completion %s (answered %i, %j) plays the cue %i time(s)', async (_, status, answer, cues) => {
    backend.onPatch(`/tasks/${UUID}`).reply(status, answer);
    await taskService.updateTaskStatus(UUID, 'Completed').catch(() => {});
    expect(audioService.playTaskCompleted).toHaveBeenCalledTimes(cues);
  });

  it.each([
    [false, 1],
    [true, 0],
  ])('with focus=%s, a stored completion notifies %i time(s)', async (focused, notices) => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(focused);
    backend.onAny().reply(200, {});
    await taskService.updateTaskStatus(UUID, 'Completed').catch(() => {});
    expect(notificationService.notify).toHaveBeenCalledTimes(notices);
    if (notices) {
      expect(notificationService.notify).toHaveBeenCalledWith({
        title: 'Tarefa concluída',
        body: 'Mais uma fora da lista.',
      });
    }
  });
});
