import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../../shell/bridge';
import { createFakeShell, type FakeShell } from '../../shell/testing/fakeShell';
import type { Task } from '../data/records';
import { taskWindowService } from '../taskWindowService';
import { ACTIVE_TASK_KEY } from '../../shell/kit/localStore';
import { activeTaskRemainingMs, readActiveTask } from './activeTask';
import { startTask, type StartableItem } from './startTask';

const at = (hours: number, minutes = 0, seconds = 0) => new Date(2026, 11, 16, hours, minutes, seconds);

function task(overrides: Partial<Task> = {}): Task {
  return {
    id: 't1',
    userId: 'u1',
    title: 'Proposta',
    group: 'Trabalho',
    categoryId: 'c1',
    type: 'standard',
    estimate: 25,
    status: 'ToDo',
    comment: null,
    conclusionDate: null,
    createdAt: '',
    updatedAt: '',
    schedule: { id: 's1', startDate: '', endDate: '', categoryId: null, createdAt: '', updatedAt: '' },
    ...overrides,
  };
}

const item = (start: Date, end: Date, overrides: Partial<StartableItem> = {}): StartableItem => ({
  id: 't1',
  title: 'Proposta',
  start,
  end,
  type: 'Trabalho',
  categoryId: 'c1',
  categoryColor: 'teal',
  ...overrides,
});

let shell: FakeShell;
const order: string[] = [];

beforeEach(() => {
  localStorage.clear();
  order.length = 0;
  shell = createFakeShell();
  setShellForTests(shell);
  vi.spyOn(shell, 'emit').mockImplementation(async (event) => {
    order.push(`emit ${event}`);
  });
  vi.spyOn(taskWindowService, 'openTaskWindow').mockImplementation(async () => {
    order.push('open');
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  setShellForTests(null);
});

describe('startTask countdown', () => {
  it.each([
    ['inside its block', at(10, 20), task(), item(at(10), at(10, 50)), 30, 50, at(10, 50)],
    ['after its block: the estimate from now', at(11), task(), item(at(10), at(10, 50)), 25, 25, at(11, 25)],
    ['a block ending in 20 s rounds up', at(10, 49, 40), task(), item(at(10), at(10, 50)), 1, 50, at(10, 50)],
    [
      'no estimate: 15 minutes',
      at(9),
      task({ estimate: null, schedule: null }),
      item(at(10), at(10, 50)),
      15,
      15,
      at(9, 15),
    ],
    [
      'a running Google event: 15 minutes',
      at(10, 20),
      task({ id: 'other' }),
      item(at(10), at(11), { id: 'google-1' }),
      15,
      15,
      at(10, 35),
    ],
  ])('%s', async (_name, now, stored, started, minutesLeft, total, end) => {
    vi.useFakeTimers({ now, toFake: ['Date'] });
    await startTask(started, [stored]);
    const record = readActiveTask();
    expect(record).toMatchObject({
      id: started.id,
      time_remaining: minutesLeft,
      total_duration: total,
      end_time: end.toISOString(),
      start_time: now.toISOString(),
      remaining_ms: minutesLeft * 60_000,
      progress: 0,
      paused: false,
      status: 'ToDo',
    });
    expect(Number.isInteger(record?.time_remaining)).toBe(true);
  });
});

describe('startTask record and hand-over', () => {
  it('writes "Geral" and null colour for a row without category, emits, then opens the window', async () => {
    vi.useFakeTimers({ now: at(9), toFake: ['Date'] });
    await startTask(item(at(10), at(11), { type: '', categoryId: undefined, categoryColor: undefined }), []);
    expect(readActiveTask()).toMatchObject({ event_type: 'Geral', category_id: null, category_color: null });
    expect(order).toEqual(['emit active-task-changed', 'open']);
    expect(taskWindowService.openTaskWindow).toHaveBeenCalledWith({
      taskTitle: 'Proposta',
      timeRemaining: 15,
      progress: 0,
      eventType: 'Geral',
    });
  });

  it('carries the record with its event and opens the window even when storage refuses it', async () => {
    vi.useFakeTimers({ now: at(10, 20), toFake: ['Date'] });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    await expect(startTask(item(at(10), at(10, 50)), [task()])).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledWith('Error storing task data:', expect.any(Error));
    expect(order).toEqual(['emit active-task-changed', 'open']);
    expect(shell.emit).toHaveBeenCalledWith('active-task-changed', {
      record: expect.objectContaining({ id: 't1', time_remaining: 30, total_duration: 50 }),
    });
    expect(localStorage.getItem(ACTIVE_TASK_KEY)).toBeNull();
  });
});

describe('reading the active-task record', () => {
  it.each([
    ['paused: the stored remainder', { paused: true, remaining_ms: 90_000 }, 90_000],
    ['paused without a remainder: 0', { paused: true }, 0],
    ['running: until end_time', { end_time: new Date(60_000).toISOString() }, 60_000],
    ['no end_time: time_remaining minutes from now', {}, 5 * 60_000],
    ['past its end: 0', { end_time: new Date(-1).toISOString() }, 0],
  ])('%s', (_name, fields, expected) => {
    const record = { id: 'x', title: 'x', time_remaining: 5, progress: 0, event_type: 'Geral', ...fields };
    expect(activeTaskRemainingMs(record, 0)).toBe(expected);
  });

  it('ignores a record it cannot read', () => {
    localStorage.setItem(ACTIVE_TASK_KEY, '{not json');
    expect(readActiveTask()).toBeNull();
  });
});
