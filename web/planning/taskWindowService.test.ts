import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setShellForTests } from '../shell/bridge';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { taskWindowService } from './taskWindowService';

let shell: FakeShell;

beforeEach(() => {
  shell = createFakeShell();
  setShellForTests(shell);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setShellForTests(null);
  vi.restoreAllMocks();
});

describe('taskWindowService', () => {
  it('opens the window with the task under the native field names', async () => {
    shell.answer('open_task_window', null);
    await taskWindowService.openTaskWindow({
      taskTitle: 'Revisar relatório',
      timeRemaining: 25,
      progress: 40,
      eventType: 'Trabalho',
    });
    expect(shell.callsOf('open_task_window')[0]?.args).toEqual({
      taskData: { title: 'Revisar relatório', time_remaining: 25, progress: 40, event_type: 'Trabalho' },
    });
    expect(console.error).not.toHaveBeenCalled();
  });

  it('sends the size as width and height, and the other two commands without arguments', async () => {
    for (const name of ['resize_task_window', 'close_task_window']) shell.answer(name, null);
    await taskWindowService.resizeTaskWindow(260, 312);
    await taskWindowService.closeTaskWindow();
    expect(shell.callsOf('resize_task_window')[0]?.args).toEqual({ width: 260, height: 312 });
    expect(shell.callsOf('close_task_window')[0]?.args).toEqual({});
  });

  it.each([true, false])('answers the window state %s as the shell reports it', async (open) => {
    shell.answer('is_task_window_open', open);
    expect(await taskWindowService.isTaskWindowOpen()).toBe(open);
  });

  it.each([
    ['openTaskWindow', 'open_task_window', 'Error opening task window:'],
    ['closeTaskWindow', 'close_task_window', 'Error closing task window:'],
    ['resizeTaskWindow', 'resize_task_window', 'Error resizing task window:'],
  ] as const)('%s logs a rejection and resolves', async (method, command, text) => {
    shell.fail(command, 'Failed to show task window: the event loop is no longer running');
    const calls = {
      openTaskWindow: () =>
        taskWindowService.openTaskWindow({ taskTitle: 't', timeRemaining: 1, progress: 0, eventType: 'e' }),
      closeTaskWindow: () => taskWindowService.closeTaskWindow(),
      resizeTaskWindow: () => taskWindowService.resizeTaskWindow(260, 300),
    };
    await expect(calls[method]()).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith(
      text,
      'Failed to show task window: the event loop is no longer running',
    );
  });

  it.each([
    ['a rejection', () => shell.fail('is_task_window_open', 'no shell')],
    ['an answer that is not a boolean', () => shell.answer('is_task_window_open', 'yes')],
  ])('reads %s as not open and logs it', async (_, script) => {
    script();
    expect(await taskWindowService.isTaskWindowOpen()).toBe(false);
    expect(console.error).toHaveBeenCalledWith('Error checking task window status:', expect.anything());
  });

  it('resolves even without a shell at all', async () => {
    setShellForTests(null);
    await expect(taskWindowService.resizeTaskWindow(Number.NaN, 300)).resolves.toBeUndefined();
    expect(await taskWindowService.isTaskWindowOpen()).toBe(false);
    expect(console.error).toHaveBeenCalledTimes(2);
  });
});
