import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CalendarDataProvider, useCalendarData } from '../data/CalendarDataProvider';
import { categoryService } from '../data/categoryService';
import { googleCalendarService } from '../data/googleCalendarService';
import type { Category, Schedule, Task } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
import type { CalendarEvent } from './calendarEvent';
import { dec, makeCategory, scheduledTask, standaloneEvent } from './testing/plannerFixtures';
import { useCalendarEvents } from './useCalendarEvents';
import { calendarMessages, useCalendarHandlers } from './useCalendarHandlers';

const showError = vi.hoisted(() => vi.fn());
vi.mock('../../account/AuthProvider', () => ({
  useAuth: () => ({ user: { id: 'u1' }, isAuthenticated: true }),
}));
vi.mock('../../account/UserProvider', () => ({
  useUser: () => ({ user: { id: 'u1', startTime: '08:00', endTime: '18:00' } }),
}));
vi.mock('../../shell/toast', () => ({ useToast: () => ({ showError }) }));

const wrapper = ({ children }: { children: ReactNode }) => (
  <CalendarDataProvider>{children}</CalendarDataProvider>
);

async function mount(tasks: Task[], events: Schedule[] = [], categories: Category[] = []) {
  vi.spyOn(taskService, 'getTasksWithSchedules').mockResolvedValue(tasks);
  vi.spyOn(scheduleService, 'getSchedulesWithoutTasks').mockResolvedValue(events);
  vi.spyOn(categoryService, 'listCategories').mockResolvedValue(categories);
  vi.spyOn(googleCalendarService, 'getConnectionStatus').mockResolvedValue({ isConnected: false });
  const view = renderHook(
    () => {
      const calendar = useCalendarEvents();
      return { calendar, handlers: useCalendarHandlers(calendar), store: useCalendarData() };
    },
    { wrapper },
  );
  await act(() => view.result.current.store.ensureLoaded());
  const eventOf = (id: string) =>
    view.result.current.calendar.events.find((event) => event.id === id) as CalendarEvent;
  return { ...view, eventOf };
}

const sent = () => ({
  dates: vi.mocked(scheduleService.updateScheduleDates).mock.calls,
  tasks: vi.mocked(taskService.updateTask).mock.calls,
});

// Each test draws the whole grid or store; a busy machine needs more than the default time.
vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  vi.useFakeTimers({ now: dec(16, 7), toFake: ['Date'] });
  showError.mockReset();
  vi.spyOn(scheduleService, 'updateScheduleDates').mockResolvedValue(undefined);
  vi.spyOn(taskService, 'updateTask').mockResolvedValue({});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('moving a block', () => {
  it.each([
    ['a Google id is ignored', 'google-1', dec(16, 9), dec(16, 10), [], []],
    [
      'a 3-minute block is stored with the estimate 5',
      'short',
      dec(16, 11),
      dec(16, 11, 3),
      [['s-short', { startDate: dec(16, 11).toISOString(), endDate: dec(16, 11, 3).toISOString() }]],
      [['short', { estimate: 5 }]],
    ],
    [
      'an unmoved release still sends its times',
      'hour',
      dec(16, 9),
      dec(16, 10),
      [['s-hour', { startDate: dec(16, 9).toISOString(), endDate: dec(16, 10).toISOString() }]],
      [],
    ],
    [
      'a task without an estimate gets the length',
      'unset',
      dec(16, 13),
      dec(16, 13, 45),
      [['s-unset', { startDate: dec(16, 13).toISOString(), endDate: dec(16, 13, 45).toISOString() }]],
      [['unset', { estimate: 45 }]],
    ],
    [
      'a free-standing event gets its new dates',
      'meeting',
      dec(17, 9),
      dec(17, 10),
      [['meeting', { startDate: dec(17, 9).toISOString(), endDate: dec(17, 10).toISOString() }]],
      [],
    ],
  ])('%s', async (_name, id, start, end, dates, tasks) => {
    const { result } = await mount(
      [
        scheduledTask('short', dec(16, 9), dec(16, 9, 3)),
        scheduledTask('hour', dec(16, 9), dec(16, 10)),
        scheduledTask('unset', dec(16, 13), dec(16, 14), { estimate: null }),
      ],
      [standaloneEvent('meeting', dec(16, 15), dec(16, 16))],
    );
    await act(async () =>
      result.current.handlers.onEventDragEnd(id, { ...({} as CalendarEvent), id, start, end }),
    );
    expect(sent()).toEqual({ dates, tasks });
    expect(showError).not.toHaveBeenCalled();
  });

  it('sends nothing for a block whose schedule is not saved yet and puts it back', async () => {
    const task = scheduledTask('new', dec(16, 9), dec(16, 10));
    const { result, eventOf } = await mount([{ ...task, schedule: { ...task.schedule!, id: 'temp-1' } }]);
    act(() => result.current.handlers.onEventUpdate('new', { start: dec(16, 11), end: dec(16, 12) }));
    expect(eventOf('new').start).toEqual(dec(16, 11));
    act(() => result.current.handlers.onEventDragEnd('new', eventOf('new')));
    expect(sent()).toEqual({ dates: [], tasks: [] });
    expect(eventOf('new').start).toEqual(dec(16, 9));
  });

  it('puts the block back with a toast and a reload when the backend refuses', async () => {
    const { result, eventOf } = await mount([scheduledTask('a', dec(16, 9), dec(16, 10))]);
    vi.mocked(scheduleService.updateScheduleDates).mockRejectedValueOnce(new Error('offline'));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await act(async () => result.current.handlers.onUpdateEventTime(eventOf('a'), dec(16, 14), dec(16, 15)));
    expect(showError).toHaveBeenCalledWith(calendarMessages.move);
    expect(eventOf('a').start).toEqual(dec(16, 9));
    expect(taskService.getTasksWithSchedules).toHaveBeenCalledTimes(2);
  });
});

describe('drops', () => {
  it('gives an unscheduled task the backend schedule, and moves a scheduled one', async () => {
    const backlog = { ...scheduledTask('b', dec(16, 9), dec(16, 10)), schedule: null, categoryId: 'c1' };
    const { result, eventOf } = await mount([backlog, scheduledTask('s', dec(16, 9), dec(16, 10))]);
    vi.spyOn(scheduleService, 'createSchedule').mockResolvedValue(
      standaloneEvent('s-new', dec(16, 11), dec(16, 11, 30), { taskId: 'b' }),
    );
    const dragged = { title: 'T', group: 'Geral', estimateMinutes: 30, categoryId: 'c1' };
    await act(async () =>
      result.current.handlers.onTaskDropOnCalendar(
        { ...dragged, id: 'b', scheduleId: null, scheduleDurationMs: null },
        dec(16, 11),
        dec(16, 11, 30),
      ),
    );
    expect(scheduleService.createSchedule).toHaveBeenCalledWith({
      taskId: 'b',
      startTime: dec(16, 11).toISOString(),
      endTime: dec(16, 11, 30).toISOString(),
    });
    await waitFor(() =>
      expect(result.current.store.tasks.find((t) => t.id === 'b')?.schedule?.id).toBe('s-new'),
    );
    expect(eventOf('b').start).toEqual(dec(16, 11));

    await act(async () =>
      result.current.handlers.onTaskDropOnCalendar(
        { ...dragged, id: 's', scheduleId: 's-s', scheduleDurationMs: 3_600_000 },
        dec(17, 8),
        dec(17, 9),
      ),
    );
    expect(sent().dates).toEqual([
      ['s-s', { startDate: dec(17, 8).toISOString(), endDate: dec(17, 9).toISOString() }],
    ]);
  });
});

describe('menu actions', () => {
  beforeEach(() => {
    vi.spyOn(scheduleService, 'deleteSchedule').mockResolvedValue(undefined);
    vi.spyOn(taskService, 'deleteTask').mockResolvedValue(undefined);
    vi.spyOn(taskService, 'updateTaskStatus').mockResolvedValue({} as never);
  });

  it('removes a schedule, a free-standing event even when unlisted, and a task with its schedule', async () => {
    const { result, eventOf } = await mount(
      [scheduledTask('a', dec(16, 9), dec(16, 10)), scheduledTask('b', dec(16, 11), dec(16, 12))],
      [standaloneEvent('e', dec(16, 13), dec(16, 14))],
    );
    const order: string[] = [];
    vi.mocked(scheduleService.deleteSchedule).mockImplementation(
      async (id) => void order.push(`schedule ${id}`),
    );
    vi.mocked(taskService.deleteTask).mockImplementation(async (id) => void order.push(`task ${id}`));
    const gone = { ...eventOf('e'), id: 'gone' };
    await act(async () => {
      result.current.handlers.onRemoveEvent(eventOf('a'));
      result.current.handlers.onRemoveEvent(eventOf('e'));
      result.current.handlers.onRemoveEvent(gone);
      result.current.handlers.onRemoveEventAndTask(eventOf('b'));
    });
    expect(order).toEqual(['schedule s-a', 'schedule e', 'schedule gone', 'schedule s-b', 'task b']);
    expect(result.current.store.tasks.map((task) => [task.id, task.schedule?.id ?? null])).toEqual([
      ['a', null],
    ]);
  });

  it('toggles completion both ways and marks as completed', async () => {
    const { result, eventOf } = await mount([
      scheduledTask('done', dec(16, 9), dec(16, 10), { status: 'Completed', conclusionDate: 'x' }),
      scheduledTask('todo', dec(16, 11), dec(16, 12)),
    ]);
    await act(async () => {
      result.current.handlers.onToggleCompletion(eventOf('done'));
      result.current.handlers.onToggleCompletion(eventOf('todo'));
    });
    expect(vi.mocked(taskService.updateTaskStatus).mock.calls).toEqual([
      ['done', 'ToDo'],
      ['todo', 'Completed'],
    ]);
    expect(result.current.store.tasks.map((t) => [t.status, t.conclusionDate])).toEqual([
      ['ToDo', null],
      ['Completed', dec(16, 7).toISOString()],
    ]);
  });

  it('rejects a failed rename so the menu drops its pending title', async () => {
    const { result, eventOf } = await mount([scheduledTask('a', dec(16, 9), dec(16, 10))]);
    vi.mocked(taskService.updateTask).mockRejectedValueOnce(new Error('offline'));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await act(async () => {
      await expect(result.current.handlers.onUpdateEventTitle(eventOf('a'), 'Novo')).rejects.toThrow(
        calendarMessages.rename,
      );
    });
    expect(showError).toHaveBeenCalledWith(calendarMessages.rename);
    expect(eventOf('a').title).toBe('Tarefa a');
  });

  it('changes the category only to another name, sending the group', async () => {
    const { result, eventOf } = await mount(
      [scheduledTask('a', dec(16, 9), dec(16, 10))],
      [],
      [makeCategory({ id: 'c2', name: 'Estudo' })],
    );
    await act(async () => {
      result.current.handlers.onChangeEventCategory(eventOf('a'), 'Geral');
      result.current.handlers.onChangeEventCategory(eventOf('a'), 'Estudo');
    });
    expect(sent().tasks).toEqual([['a', { group: 'Estudo' }]]);
    expect(result.current.store.tasks[0]).toMatchObject({ group: 'Estudo', categoryId: 'c2' });
  });

  it('reschedules a 10-minute task for 15 minutes in the first free slot of the day, itself excluded', async () => {
    const { result, eventOf } = await mount(
      [scheduledTask('a', dec(16, 9), dec(16, 9, 10)), scheduledTask('busy', dec(18, 8), dec(18, 9))],
      [standaloneEvent('e', dec(16, 13), dec(16, 14))],
    );
    await act(() => result.current.handlers.onRescheduleEvent(eventOf('a'), dec(18)));
    await act(() => result.current.handlers.onRescheduleEvent(eventOf('e'), dec(18)));
    expect(sent().dates).toEqual([
      ['s-a', { startDate: dec(18, 9).toISOString(), endDate: dec(18, 9, 15).toISOString() }],
      ['e', { startDate: dec(18, 9, 15).toISOString(), endDate: dec(18, 10, 15).toISOString() }],
    ]);
  });

  it('warns and changes nothing for an event it cannot reschedule', async () => {
    const { result } = await mount([]);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const google = {
      id: 'g',
      title: 'G',
      start: dec(16, 9),
      end: dec(16, 10),
      type: 'Google Calendar',
      status: 'ToDo' as const,
    };
    await act(() => result.current.handlers.onRescheduleEvent(google, dec(18)));
    expect(warn).toHaveBeenCalledWith('Reschedule: no scheduleId found for event', 'g');
    expect(sent().dates).toEqual([]);
  });
});

describe('the local patch', () => {
  it('merges into one record and gives a status to the store task', async () => {
    const { result, eventOf } = await mount([
      scheduledTask('a', dec(16, 9), dec(16, 10)),
      scheduledTask('b', dec(16, 11), dec(16, 12), { conclusionDate: 'kept' }),
    ]);
    const [first, second] = result.current.calendar.events;
    act(() => result.current.calendar.onEventUpdate('b', { title: 'Outra' }));
    expect(result.current.calendar.events).toEqual([first, { ...second, title: 'Outra' }]);
    expect(result.current.calendar.events[0]).toBe(first);
    act(() => result.current.calendar.onEventUpdate('a', { status: 'Completed' }));
    expect(result.current.store.tasks[0]).toMatchObject({
      status: 'Completed',
      conclusionDate: dec(16, 7).toISOString(),
    });
    expect(eventOf('a').status).toBe('Completed');
    act(() => result.current.calendar.onEventUpdate('b', { status: 'ToDo' }));
    expect(result.current.store.tasks[1]).toMatchObject({ status: 'ToDo', conclusionDate: 'kept' });
  });
});
