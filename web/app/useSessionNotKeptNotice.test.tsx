import { act, render, screen } from '@testing-library/react';
import { beforeEach, expect, it, vi } from 'vitest';
import { createFakeShell } from '../shell/testing/fakeShell';

const user = { id: 'u1', name: 'Ana', email: 'ana@example.com' };

beforeEach(() => {
  vi.resetModules();
});

it.each([
  ['kept on disk', null, null],
  ['kept without a keyring', { notKept: 'keyring' }, /sem um chaveiro do sistema/],
  ['refused by the disk', { notKept: 'disk' }, /não foi possível gravá-la no disco/],
])('tells the user once, at sign-in, when a session is %s', async (_name, answer, told) => {
  // Fresh modules each time: the notice is raised at most once in a page's life.
  const { setShellForTests } = await import('../shell/bridge');
  const { authStore } = await import('../account/authStore');
  const { useSessionNotKeptNotice } = await import('./useSessionNotKeptNotice');
  const { ToastProvider } = await import('../shell/toast');
  const shell = createFakeShell();
  shell.answer('store_auth_data', answer);
  setShellForTests(shell);
  function Notice() {
    useSessionNotKeptNotice();
    return null;
  }
  render(
    <ToastProvider>
      <Notice />
    </ToastProvider>,
  );
  await act(() => authStore.storeAuthData('acc', 'ref', user));
  await act(() => authStore.storeAuthData('acc', 'ref', user));
  const alerts = screen.queryAllByRole('alert');
  expect(alerts).toHaveLength(told ? 1 : 0);
  if (told) expect(alerts[0]).toHaveTextContent(told);
  setShellForTests(null);
});
