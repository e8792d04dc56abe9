import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../bridge';
import { type FakeShell, createFakeEventBus, createFakeShell } from '../testing/fakeShell';
import { EventService } from './eventService';

const completed = {
  taskId: 't1',
  taskTitle: 'Ler',
  status: 'Completed',
  completedAt: '2025-01-01T00:00:00.000Z',
};

let shell: FakeShell;
let service: EventService;
let errors: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.useFakeTimers();
  shell = createFakeShell();
  setShellForTests(shell);
  service = new EventService();
  errors = vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setShellForTests(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('subscribe', () => {
  it('shares one framework listener between concurrent subscribers and fans out to all', async () => {
    const a = vi.fn();
    const b = vi.fn();
    await Promise.all([service.subscribe('x', a, 'x'), service.subscribe('x', b, 'x')]);
    expect(shell.listenCount('x')).toBe(1);
    shell.bus.deliver('x', { n: 1 });
    expect(a).toHaveBeenCalledWith({ n: 1 });
    expect(b).toHaveBeenCalledWith({ n: 1 });
  });

  it('keeps the listener and loses no event when resubscribed within 30 ms', async () => {
    const first = vi.fn();
    const second = vi.fn();
    const off = await service.subscribe('x', first, 'x');
    off();
    await vi.advanceTimersByTimeAsync(29);
    await service.subscribe('x', second, 'x');
    shell.bus.deliver('x', 'between');
    await vi.advanceTimersByTimeAsync(100);
    expect(shell.listenCount('x')).toBe(1);
    expect(shell.activeListeners('x')).toBe(1);
    expect(second).toHaveBeenCalledWith('between');
    expect(first).not.toHaveBeenCalled();
  });

  it('stops the framework listener 30 ms after the last callback leaves', async () => {
    const off = await service.subscribe('x', vi.fn(), 'x');
    off();
    await vi.advanceTimersByTimeAsync(29);
    expect(shell.activeListeners('x')).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(shell.activeListeners('x')).toBe(0);
    // A later subscribe starts a fresh listener.
    await service.subscribe('x', vi.fn(), 'x');
    expect(shell.listenCount('x')).toBe(2);
  });

  it('calls a callback subscribed twice once per event, and one unsubscribe removes it', async () => {
    const cb = vi.fn();
    const off = await service.subscribe('x', cb, 'x');
    await service.subscribe('x', cb, 'x');
    shell.bus.deliver('x', 1);
    expect(cb).toHaveBeenCalledTimes(1);
    off();
    shell.bus.deliver('x', 2);
    expect(cb).toHaveBeenCalledTimes(1);
  });

  it('keeps delivering to the others when a callback throws, and logs it', async () => {
    const boom = new Error('boom');
    const after = vi.fn();
    await service.subscribe(
      'x',
      () => {
        throw boom;
      },
      'thing',
    );
    await service.subscribe('x', after, 'thing');
    shell.bus.deliver('x', 'p');
    expect(after).toHaveBeenCalledWith('p');
    expect(errors).toHaveBeenCalledWith('EventService: thing callback threw:', boom);
  });

  it('fails every waiting subscriber when the listener cannot start, then retries on a later subscribe', async () => {
    shell.failListen('x', 'refused');
    const results = await Promise.allSettled([
      service.subscribe('x', vi.fn(), 'thing'),
      service.subscribe('x', vi.fn(), 'thing'),
    ]);
    expect(results.map((r) => r.status)).toEqual(['rejected', 'rejected']);
    expect(results.map((r) => (r.status === 'rejected' ? r.reason : null))).toEqual(['refused', 'refused']);
    expect(errors).toHaveBeenCalledWith('EventService: Error listening for thing events:', 'refused');

    shell.failListen('x', null);
    const cb = vi.fn();
    await service.subscribe('x', cb, 'thing');
    shell.bus.deliver('x', 'again');
    expect(cb).toHaveBeenCalledWith('again');
  });

  it('logs a failed deferred unlisten and carries on', async () => {
    shell.failUnlisten('x', 'gone');
    const off = await service.subscribe('x', vi.fn(), 'thing');
    off();
    await vi.advanceTimersByTimeAsync(30);
    expect(errors).toHaveBeenCalledWith('EventService: Error during deferred unlisten for thing:', 'gone');
    // The record is gone all the same: the next subscribe starts a new listener.
    shell.failUnlisten('x', null);
    await service.subscribe('x', vi.fn(), 'thing');
    expect(shell.listenCount('x')).toBe(2);
  });

  it('ignores a malformed payload of a known event and logs it', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const cb = vi.fn();
    await service.listenForTaskCompleted(cb);
    shell.bus.deliver('task-completed', { taskTitle: 42 });
    expect(cb).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalled();
    shell.bus.deliver('task-completed', completed);
    expect(cb).toHaveBeenCalledWith(completed);
  });
});

describe('emitters', () => {
  beforeEach(() => vi.setSystemTime(new Date('2025-03-04T05:06:07.089Z')));

  it.each([
    [
      'emitTaskCompleted',
      () => service.emitTaskCompleted(undefined, 'Ler'),
      'task-completed',
      { taskId: '', taskTitle: 'Ler', status: 'Completed', completedAt: '2025-03-04T05:06:07.089Z' },
    ],
    [
      'emitTaskStatusChanged',
      () => service.emitTaskStatusChanged('t1', 'Ler', 'InProgress'),
      'task-status-changed',
      { taskId: 't1', taskTitle: 'Ler', status: 'InProgress', changedAt: '2025-03-04T05:06:07.089Z' },
    ],
    ['emitActiveTaskChanged', () => service.emitActiveTaskChanged(), 'active-task-changed', {}],
    ['emitAuthTokenChanged', () => service.emitAuthTokenChanged(), 'auth-token-changed', {}],
  ])('%s emits its event with its payload', async (_name, emit, event, payload) => {
    await emit();
    expect(shell.bus.emitted).toEqual([{ source: 'main', event, payload }]);
  });

  it.each([
    [
      'task-completed',
      () => service.emitTaskCompleted('t', 'x'),
      'EventService: Error emitting task completed event:',
    ],
    [
      'task-status-changed',
      () => service.emitTaskStatusChanged('t', 'x', 'ToDo'),
      'EventService: Error emitting task status changed event:',
    ],
    [
      'active-task-changed',
      () => service.emitActiveTaskChanged(),
      'EventService: Error emitting active-task-changed event:',
    ],
    [
      'auth-token-changed',
      () => service.emitAuthTokenChanged(),
      'EventService: Error emitting auth-token-changed event:',
    ],
  ])('a refused %s resolves and logs', async (event, emit, text) => {
    shell.failEmit(event, 'refused');
    await expect(emit()).resolves.toBeUndefined();
    expect(errors).toHaveBeenCalledWith(text, 'refused');
  });

  it('resolves and logs when there is no shell at all', async () => {
    setShellForTests(null);
    await expect(service.emitActiveTaskChanged()).resolves.toBeUndefined();
    expect(errors).toHaveBeenCalledTimes(1);
  });
});

describe('two windows', () => {
  it('an event emitted in one window reaches the listeners of both, the sender included', async () => {
    const bus = createFakeEventBus();
    const main = createFakeShell({ label: 'main', bus });
    const focus = createFakeShell({ label: 'task-window', bus });
    const inMain = vi.fn();
    const inFocus = vi.fn();

    setShellForTests(main);
    const mainService = new EventService();
    await mainService.listenForAuthTokenChanged(inMain);
    setShellForTests(focus);
    const focusService = new EventService();
    await focusService.listenForAuthTokenChanged(inFocus);

    setShellForTests(main);
    await mainService.emitAuthTokenChanged();
    expect(inMain).toHaveBeenCalledWith({});
    expect(inFocus).toHaveBeenCalledWith({});
  });
});
