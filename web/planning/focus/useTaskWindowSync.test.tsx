import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../../shell/bridge';
import { createFakeShell, type FakeShell } from '../../shell/testing/fakeShell';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { ACTIVE_TASK_KEY } from '../../shell/kit/localStore';
import { readActiveTask, writeActiveTask } from './activeTask';
import { calendarEvent, activeTask } from './testing/fixtures';
import { useCurrentEvent } from './useCurrentEvent';
import { useTaskWindowSync } from './useTaskWindowSync';

const at = (hours: number, minutes = 0) => new Date(2026, 11, 16, hours, minutes);

let shell: FakeShell;

beforeEach(() => {
  vi.useFakeTimers({ now: at(10, 10) });
  localStorage.clear();
  shell = createFakeShell();
  shell.answer('is_task_window_open', true);
  setShellForTests(shell);
});

afterEach(async () => {
  // Unmount, then let the bus's deferred teardown run against this test's shell.
  cleanup();
  await act(() => vi.advanceTimersByTimeAsync(100));
  setShellForTests(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const running = calendarEvent(at(10), at(10, 50), { id: 't1', title: 'Proposta' });

function mountSync(events: CalendarEvent[]) {
  return renderHook(({ list }) => useTaskWindowSync(useCurrentEvent(list)), {
    initialProps: { list: events },
  });
}

const activeTaskEmits = () => shell.bus.emitted.filter((e) => e.event === 'active-task-changed').length;

describe('useTaskWindowSync', () => {
  it('writes the running event over another task and tells the focus window', async () => {
    writeActiveTask(activeTask({ id: 'backlog', title: 'Outra' }));
    mountSync([running]);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(readActiveTask()).toMatchObject({
      id: 't1',
      total_duration: 50,
      end_time: at(10, 50).toISOString(),
    });
    expect(activeTaskEmits()).toBe(1);
  });

  it('keeps a pause it heard of through the rewrites where the storage keeps no record', async () => {
    const getItem = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(function (this: Storage, key: string) {
      return key === ACTIVE_TASK_KEY ? null : getItem.call(this, key);
    });
    mountSync([running]);
    await act(() => vi.advanceTimersByTimeAsync(0));
    const paused = activeTask({ paused: true, remaining_ms: 250_000, end_time: at(10, 30).toISOString() });
    act(() => shell.bus.deliver('active-task-changed', { record: paused }));
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    const sent = shell.bus.emitted.filter((e) => e.event === 'active-task-changed').at(-1);
    expect(sent?.payload).toEqual({
      record: expect.objectContaining({ id: 't1', paused: true, remaining_ms: 250_000 }),
    });
  });

  it('keeps a paused timer of the running event through the rewrites', async () => {
    const paused = activeTask({ paused: true, remaining_ms: 250_000, end_time: at(10, 30).toISOString() });
    writeActiveTask(paused);
    mountSync([running]);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(readActiveTask()).toMatchObject({
      paused: true,
      remaining_ms: 250_000,
      end_time: paused.end_time,
    });
  });

  it('writes nothing while the focus window is hidden', async () => {
    shell.answer('is_task_window_open', false);
    const stored = JSON.stringify(activeTask({ id: 'backlog' }));
    localStorage.setItem(ACTIVE_TASK_KEY, stored);
    mountSync([running]);
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(localStorage.getItem(ACTIVE_TASK_KEY)).toBe(stored);
    expect(activeTaskEmits()).toBe(0);
  });

  it('leaves the record alone when nothing is running', async () => {
    const stored = JSON.stringify(activeTask({ id: 'backlog' }));
    localStorage.setItem(ACTIVE_TASK_KEY, stored);
    mountSync([calendarEvent(at(8), at(9))]);
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(localStorage.getItem(ACTIVE_TASK_KEY)).toBe(stored);
    expect(activeTaskEmits()).toBe(0);
  });

  it.each([
    ['open', true, 1],
    ['hidden', false, 0],
  ])(
    '100 list changes with the same current event ask, write and emit once at most (%s)',
    async (_n, open, writes) => {
      shell.answer('is_task_window_open', open);
      writeActiveTask(activeTask({ id: 'backlog' }));
      const setItem = vi.spyOn(Storage.prototype, 'setItem');
      const { rerender } = mountSync([running]);
      for (let i = 0; i < 100; i += 1) {
        // A drag rebuilds the list on every pointer move: new objects, the same running event.
        rerender({ list: [{ ...running }, calendarEvent(at(12), at(12, 10 + (i % 30)), { id: 'dragged' })] });
        await act(() => vi.advanceTimersByTimeAsync(0));
      }
      expect(shell.callsOf('is_task_window_open')).toHaveLength(1);
      expect(setItem).toHaveBeenCalledTimes(writes);
      expect(activeTaskEmits()).toBe(writes);
    },
  );

  it('asks again once the progress moves, and merges over what the focus window wrote meanwhile', async () => {
    mountSync([running]);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(readActiveTask()?.progress).toBe(20);
    writeActiveTask({ ...readActiveTask()!, paused: true, remaining_ms: 1_000 });
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(readActiveTask()).toMatchObject({ progress: 22, paused: true, remaining_ms: 1_000 });
  });
});
