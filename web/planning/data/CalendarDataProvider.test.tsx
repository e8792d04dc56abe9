import { act, render, renderHook, waitFor } from '@testing-library/react';
import { AxiosError, AxiosHeaders } from 'axios';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../../shell/bridge';
import { createFakeShell } from '../../shell/testing/fakeShell';
import { CalendarDataProvider, useCalendarData, type CalendarDataValue } from './CalendarDataProvider';
import { categoryService } from './categoryService';
import { googleCalendarService } from './googleCalendarService';
import type { Category, Schedule, Task } from './records';
import { scheduleService } from './scheduleService';
import { taskService } from './taskService';
import { deferred } from '../../shell/testing/deferred';

const auth = vi.hoisted(() => ({
  user: { id: 'u1', name: 'Ana', email: 'ana@example.com' } as { id: string } | null,
}));
vi.mock('../../account/AuthProvider', () => ({
  useAuth: () => ({ user: auth.user, isAuthenticated: auth.user !== null }),
}));

const stamp = '2026-12-16T10:00:00.000Z';
const category = (id: string, name: string): Category => ({
  id,
  userId: 'u1',
  name,
  color: null,
  isDefault: false,
  createdAt: stamp,
  updatedAt: stamp,
});
const task = (id: string, categoryId: string | null = null): Task => ({
  id,
  userId: 'u1',
  title: id,
  group: 'Geral',
  categoryId,
  type: 'standard',
  estimate: 30,
  status: 'ToDo',
  comment: null,
  conclusionDate: null,
  createdAt: stamp,
  updatedAt: stamp,
  schedule: null,
});
const freeSchedule = (id: string, taskId: string | null, categoryId: string | null = null): Schedule => ({
  id,
  userId: 'u1',
  taskId,
  title: id,
  type: null,
  categoryId,
  category: null,
  isCanceled: false,
  startDate: stamp,
  endDate: stamp,
  createdAt: stamp,
  updatedAt: stamp,
});
const googleEvent = { id: 'google-1', title: 'Almoço', startDate: stamp, endDate: stamp };

function forbidden(code: string) {
  const config = { headers: new AxiosHeaders() };
  return new AxiosError('403', 'ERR_BAD_REQUEST', config, null, {
    status: 403,
    statusText: 'Forbidden',
    headers: {},
    config,
    data: { code },
  });
}

let store: () => CalendarDataValue;
function mount() {
  let latest!: CalendarDataValue;
  function Probe() {
    latest = useCalendarData();
    return null;
  }
  const tree = () => (
    <CalendarDataProvider>
      <Probe />
    </CalendarDataProvider>
  );
  const view = render(tree());
  store = () => latest;
  return { ...view, renderAgain: () => view.rerender(tree()) };
}

beforeEach(() => {
  auth.user = { id: 'u1' };
  setShellForTests(createFakeShell());
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(taskService, 'getTasksWithSchedules').mockResolvedValue([]);
  vi.spyOn(scheduleService, 'getSchedulesWithoutTasks').mockResolvedValue([]);
  vi.spyOn(categoryService, 'listCategories').mockResolvedValue([]);
  vi.spyOn(googleCalendarService, 'getConnectionStatus').mockResolvedValue({ isConnected: false });
  vi.spyOn(googleCalendarService, 'getGoogleEvents').mockResolvedValue([]);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  setShellForTests(null);
});

describe('loading', () => {
  it('refetches only what failed on the next ensureLoaded', async () => {
    vi.mocked(taskService.getTasksWithSchedules).mockRejectedValueOnce(
      new Error('Failed to fetch tasks with schedules'),
    );
    vi.mocked(googleCalendarService.getConnectionStatus).mockRejectedValueOnce(new Error('offline'));
    vi.mocked(scheduleService.getSchedulesWithoutTasks).mockResolvedValue([freeSchedule('s1', null)]);
    mount();
    await act(() => store().ensureLoaded());
    expect(store()).toMatchObject({
      hasLoadedTasks: true,
      tasksError: 'Failed to fetch tasks with schedules',
      googleConnected: false,
      hasLoadedGoogle: true,
    });
    expect(store().schedulesWithoutTasks.map((s) => s.id)).toEqual(['s1']);

    await act(() => store().ensureLoaded());
    expect(taskService.getTasksWithSchedules).toHaveBeenCalledTimes(2);
    expect(googleCalendarService.getConnectionStatus).toHaveBeenCalledTimes(2);
    expect(scheduleService.getSchedulesWithoutTasks).toHaveBeenCalledTimes(1);
    expect(categoryService.listCategories).toHaveBeenCalledTimes(1);
    expect(store().tasksError).toBeNull();
  });

  // A view drawn from a list is drawn again only when the list is another one.
  it.each([
    ['an empty answer over an empty list keeps the list', [], [], 'kept'],
    ['an empty answer over a list empties it', ['s1'], [], 'replaced'],
    ['an answer over an empty list replaces it', [], ['s2'], 'replaced'],
  ] as const)('%s', async (_, heldIds, answerIds, fate) => {
    vi.mocked(scheduleService.getSchedulesWithoutTasks).mockResolvedValueOnce(
      heldIds.map((id) => freeSchedule(id, null)),
    );
    vi.mocked(categoryService.listCategories).mockResolvedValueOnce(heldIds.map((id) => category(id, id)));
    mount();
    await act(() => store().ensureLoaded());
    const held = { schedules: store().schedulesWithoutTasks, categories: store().categories };
    vi.mocked(scheduleService.getSchedulesWithoutTasks).mockResolvedValueOnce(
      answerIds.map((id) => freeSchedule(id, null)),
    );
    vi.mocked(categoryService.listCategories).mockResolvedValueOnce(answerIds.map((id) => category(id, id)));
    await act(() => Promise.all([store().refetchSchedulesWithoutTasks(), store().refetchCategories()]));
    const read = { schedules: store().schedulesWithoutTasks, categories: store().categories };
    expect(read.schedules.map((s) => s.id)).toEqual(answerIds);
    expect(read.categories.map((c) => c.id)).toEqual(answerIds);
    if (fate === 'kept') {
      expect(read.schedules).toBe(held.schedules);
      expect(read.categories).toBe(held.categories);
    } else {
      expect(read.schedules).not.toBe(held.schedules);
      expect(read.categories).not.toBe(held.categories);
    }
  });

  it('shares a running load with every ask for the same slice, and not with the next user', async () => {
    const slow = deferred<Task[]>();
    vi.mocked(taskService.getTasksWithSchedules)
      .mockReturnValueOnce(slow.promise)
      .mockResolvedValueOnce([task('again')]);
    const view = mount();
    let asks!: Promise<void>[];
    act(() => {
      asks = [store().ensureLoaded(), store().ensureLoaded(), store().refetchTasks()];
    });
    for (const load of [
      taskService.getTasksWithSchedules,
      scheduleService.getSchedulesWithoutTasks,
      categoryService.listCategories,
      googleCalendarService.getConnectionStatus,
    ]) {
      expect(load).toHaveBeenCalledTimes(1);
    }
    await act(async () => {
      slow.resolve([task('first')]);
      await Promise.all(asks);
    });
    expect(store().tasks.map((t) => t.id)).toEqual(['first']);

    // Once it has ended, a refetch sends again.
    await act(() => store().refetchTasks());
    expect(store().tasks.map((t) => t.id)).toEqual(['again']);

    const held = deferred<Task[]>();
    vi.mocked(taskService.getTasksWithSchedules).mockReset().mockReturnValueOnce(held.promise);
    vi.mocked(taskService.getTasksWithSchedules).mockResolvedValueOnce([task('next user')]);
    act(() => {
      void store().refetchTasks();
    });
    auth.user = { id: 'u2' };
    view.renderAgain();
    await act(() => store().ensureLoaded());
    expect(taskService.getTasksWithSchedules).toHaveBeenCalledTimes(2);
    expect(store().tasks.map((t) => t.id)).toEqual(['next user']);
    held.resolve([task('previous user')]);
  });

  it('keeps hasLoadedGoogle false while a working link has fetched no events yet', async () => {
    vi.mocked(googleCalendarService.getConnectionStatus).mockResolvedValue({ isConnected: true });
    mount();
    await act(() => store().ensureLoaded());
    expect(store()).toMatchObject({ googleConnected: true, hasLoadedGoogle: false });
  });

  it('keeps its operations the same for the life of the provider', async () => {
    const view = mount();
    const first = store();
    await act(() => first.ensureLoaded());
    view.renderAgain();
    expect(store()).not.toBe(first);
    expect(store().ensureLoaded).toBe(first.ensureLoaded);
    expect(store().applyTaskPatch).toBe(first.applyTaskPatch);
  });
});

describe('Google events', () => {
  const week = [new Date('2026-12-14T03:00:00Z'), new Date('2026-12-21T03:00:00Z')] as const;

  it.each([
    ['returned events', [googleEvent], 1],
    ['returned none', [], 2],
  ])('asks once more for the same range only when the first fetch %s', async (_n, answer, requests) => {
    vi.mocked(googleCalendarService.getGoogleEvents).mockResolvedValue(answer);
    mount();
    await act(() => store().fetchGoogleEvents(...week));
    await act(() => store().fetchGoogleEvents(...week));
    expect(googleCalendarService.getGoogleEvents).toHaveBeenCalledTimes(requests);
    expect(googleCalendarService.getGoogleEvents).toHaveBeenCalledWith(
      week[0].toISOString(),
      week[1].toISOString(),
    );
  });

  it('maps the events for the views', async () => {
    vi.mocked(googleCalendarService.getGoogleEvents).mockResolvedValue([googleEvent]);
    mount();
    await act(() => store().fetchGoogleEvents(...week));
    expect(store().googleEvents).toEqual([
      {
        id: 'google-1',
        title: 'Almoço',
        start: new Date(stamp),
        end: new Date(stamp),
        type: 'Google Calendar',
        color: '#4285f4',
        status: 'ToDo',
        isGoogleEvent: true,
      },
    ]);
  });

  it.each([
    ['GOOGLE_REAUTH_REQUIRED', 'Conexão com o Google Agenda expirou. Reconecte sua conta.', false, 0],
    ['OTHER', 'Failed to fetch Google Calendar events', true, 1],
  ])('a 403 with code %s', async (code, message, stillConnected, eventsKept) => {
    vi.mocked(googleCalendarService.getConnectionStatus).mockResolvedValue({ isConnected: true });
    vi.mocked(googleCalendarService.getGoogleEvents).mockResolvedValueOnce([googleEvent]);
    mount();
    await act(() => store().ensureLoaded());
    await act(() => store().fetchGoogleEvents(...week));
    vi.mocked(googleCalendarService.getGoogleEvents).mockRejectedValueOnce(forbidden(code));
    await act(() => store().fetchGoogleEvents(week[1], new Date('2026-12-28T03:00:00Z')));
    expect(store()).toMatchObject({
      googleError: message,
      googleConnected: stillConnected,
      isLoadingGoogle: false,
      hasLoadedGoogle: true,
    });
    expect(store().googleEvents).toHaveLength(eventsKept);
  });

  it('drops an answer for a range the user has already left', async () => {
    const slow = deferred<(typeof googleEvent)[]>();
    vi.mocked(googleCalendarService.getGoogleEvents)
      .mockReturnValueOnce(slow.promise)
      .mockResolvedValueOnce([{ ...googleEvent, id: 'google-next-week' }]);
    mount();
    let first!: Promise<void>;
    act(() => {
      first = store().fetchGoogleEvents(...week);
    });
    await act(() => store().fetchGoogleEvents(week[1], new Date('2026-12-28T03:00:00Z')));
    await act(async () => {
      slow.resolve([googleEvent]);
      await first;
    });
    expect(store().googleEvents.map((e) => e.id)).toEqual(['google-next-week']);
  });
});

describe('connecting Google', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(googleCalendarService, 'connectGoogle').mockResolvedValue({
      authUrl: 'https://consent.example/x',
    });
  });

  async function startConnect(shell = createFakeShell()) {
    shell.answer('open_url', null);
    setShellForTests(shell);
    const view = mount();
    await act(() => store().connectGoogle());
    return { view, shell };
  }

  const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

  it('opens the consent page and stops polling once connected at attempt 3', async () => {
    vi.mocked(googleCalendarService.getConnectionStatus)
      .mockResolvedValueOnce({ isConnected: false })
      .mockResolvedValueOnce({ isConnected: false })
      .mockResolvedValue({ isConnected: true });
    const { shell } = await startConnect();
    expect(shell.callsOf('open_url')[0]?.args).toEqual({ url: 'https://consent.example/x' });
    await advance(2_000 * 5);
    expect(googleCalendarService.getConnectionStatus).toHaveBeenCalledTimes(3);
    expect(store().googleConnected).toBe(true);
  });

  it('gives up after 30 attempts', async () => {
    await startConnect();
    await advance(2_000 * 40);
    expect(googleCalendarService.getConnectionStatus).toHaveBeenCalledTimes(30);
    expect(console.log).toHaveBeenCalledWith('⏱️ Polling timeout: Connection not detected within 1 minute');
  });

  it('stops polling when the provider unmounts or a new connect replaces it', async () => {
    const { view } = await startConnect();
    await advance(2_000);
    await act(() => store().connectGoogle());
    await advance(2_000);
    expect(googleCalendarService.getConnectionStatus).toHaveBeenCalledTimes(2);
    view.unmount();
    await advance(2_000 * 5);
    expect(googleCalendarService.getConnectionStatus).toHaveBeenCalledTimes(2);
  });
});

describe('local mutations', () => {
  it('sorts categories by name in Portuguese collation', () => {
    mount();
    act(() => {
      store().applyCategoryInsert(category('b', 'B'));
      store().applyCategoryInsert(category('z', 'Z'));
      store().applyCategoryInsert(category('a', 'Água'));
    });
    expect(store().categories.map((c) => c.name)).toEqual(['Água', 'B', 'Z']);
  });

  it('re-points tasks and free-standing schedules when a temporary category gets its id', () => {
    mount();
    act(() => {
      store().applyCategoryInsert(category('temp-1', 'Saúde'));
      store().addTaskLocal(task('t1', 'temp-1'));
      store().addStandaloneSchedule(freeSchedule('s1', null, 'temp-1'));
      store().replaceCategoryId('temp-1', category('real', 'Saúde'));
    });
    expect(store().categories.map((c) => c.id)).toEqual(['real']);
    expect(store().tasks[0]?.categoryId).toBe('real');
    expect(store().schedulesWithoutTasks[0]?.categoryId).toBe('real');
  });

  it('gives a created task its id, keeping its schedule', () => {
    mount();
    const schedule = {
      id: 'sch',
      startDate: stamp,
      endDate: stamp,
      categoryId: null,
      createdAt: stamp,
      updatedAt: stamp,
    };
    act(() => {
      store().addTaskLocal(task('older'));
      store().addTaskLocal(task('temp-2'));
      store().applyScheduleOnTask('temp-2', schedule);
      store().replaceTaskId('temp-2', 'server-2');
    });
    expect(store().tasks.map((t) => t.id)).toEqual(['server-2', 'older']);
    expect(store().tasks[0]?.schedule).toEqual(schedule);
  });
});

describe('signing out', () => {
  it('empties the store at once and ignores answers that arrive afterwards', async () => {
    const late = deferred<Task[]>();
    vi.mocked(taskService.getTasksWithSchedules)
      .mockResolvedValueOnce([task('mine')])
      .mockReturnValueOnce(late.promise);
    const view = mount();
    await act(() => store().ensureLoaded());
    expect(store().tasks).toHaveLength(1);

    let pending!: Promise<void>;
    act(() => {
      pending = store().refetchTasks();
    });
    auth.user = null;
    view.renderAgain();
    expect(store()).toMatchObject({ tasks: [], hasLoadedTasks: false, categories: [] });
    await act(async () => {
      late.resolve([task('previous user')]);
      await pending;
    });
    expect(store().tasks).toEqual([]);
    expect(store().hasLoadedTasks).toBe(false);

    auth.user = { id: 'u2' };
    view.renderAgain();
    await act(() => store().ensureLoaded());
    expect(taskService.getTasksWithSchedules).toHaveBeenCalledTimes(3);
  });
});

describe('useCalendarData', () => {
  it('throws outside its provider', () => {
    expect(() => renderHook(() => useCalendarData())).toThrow(
      'useCalendarData must be used within a CalendarDataProvider',
    );
  });
});

describe('useGoogleCalendar', () => {
  it('fetches a range once the link works, and again only when the range changes or on refresh', async () => {
    const { useGoogleCalendar } = await import('./useGoogleCalendar');
    vi.mocked(googleCalendarService.getConnectionStatus).mockResolvedValue({ isConnected: true });
    vi.mocked(googleCalendarService.getGoogleEvents).mockResolvedValue([googleEvent]);
    const wrapper = ({ children }: { children: ReactNode }) => (
      <CalendarDataProvider>{children}</CalendarDataProvider>
    );
    const weekOf = (day: number) => ({
      startDate: new Date(2026, 11, day),
      endDate: new Date(2026, 11, day + 7),
    });
    const { result, rerender } = renderHook((range) => useGoogleCalendar(range), {
      wrapper,
      initialProps: weekOf(14),
    });
    await waitFor(() => expect(googleCalendarService.getGoogleEvents).toHaveBeenCalledTimes(1));
    rerender(weekOf(14));
    await act(() => result.current.refreshEventsForCurrentRange());
    expect(googleCalendarService.getGoogleEvents).toHaveBeenCalledTimes(2);
    rerender(weekOf(21));
    await waitFor(() => expect(googleCalendarService.getGoogleEvents).toHaveBeenCalledTimes(3));
    rerender(weekOf(14));
    await waitFor(() => expect(googleCalendarService.getGoogleEvents).toHaveBeenCalledTimes(4));
  });
});
