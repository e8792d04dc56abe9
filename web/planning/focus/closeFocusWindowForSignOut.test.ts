import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { setShellForTests } from '../../shell/bridge';
import { ACTIVE_TASK_KEY } from '../../shell/kit/localStore';
import { createFakeShell, type FakeShell } from '../../shell/testing/fakeShell';
import { closeFocusWindowForSignOut } from './closeFocusWindowForSignOut';

let shell: FakeShell;

beforeEach(() => {
  shell = createFakeShell();
  setShellForTests(shell);
  shell.answer('is_task_window_open', true);
  shell.answer('close_task_window', null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setShellForTests(null);
  vi.restoreAllMocks();
  localStorage.clear();
});

it('removes the focus record and closes the open focus window', async () => {
  localStorage.setItem(ACTIVE_TASK_KEY, '{}');
  await closeFocusWindowForSignOut();
  expect(localStorage.getItem(ACTIVE_TASK_KEY)).toBeNull();
  expect(shell.callsOf('close_task_window')).toHaveLength(1);
});

it('still closes the focus window when the storage refuses the removal', async () => {
  vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(() => {
    throw new DOMException('refused', 'SecurityError');
  });
  await closeFocusWindowForSignOut();
  expect(shell.callsOf('close_task_window')).toHaveLength(1);
  expect(console.error).not.toHaveBeenCalled();
});
