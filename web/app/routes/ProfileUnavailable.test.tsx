import MockAdapter from 'axios-mock-adapter';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../../account/apiClient';
import { AuthProvider } from '../../account/AuthProvider';
import { profile, sessionUser, userId } from '../../account/testing/fixtures';
import { PROFILE_RETRY_DELAYS_MS, UserProvider } from '../../account/UserProvider';
import { CalendarDataProvider } from '../../planning/data/CalendarDataProvider';
import { setShellForTests } from '../../shell/bridge';
import { createFakeShell, type FakeShell } from '../../shell/testing/fakeShell';
import { tearDownShellTest } from '../../shell/testing/shellTeardown';
import { CalendarGate } from './CalendarGate';
import { OnboardingGate } from './OnboardingGate';

vi.mock('./screens', async () => {
  const { useUser } = await import('../../account/UserProvider');
  return {
    // Shows the profile error the way the main screen's header does.
    CalendarPage: () => <div data-testid="calendar-page">{useUser().error}</div>,
    OnboardingFlow: () => <div data-testid="onboarding" />,
  };
});

let shell: FakeShell;
let backend: MockAdapter;
let nativeSession: unknown;
const profileUrl = `/user/${userId}`;
const message = 'Não foi possível conectar ao servidor';

function renderWindow() {
  return render(
    <AuthProvider>
      <UserProvider>
        <CalendarDataProvider>
          <CalendarGate />
          <OnboardingGate />
        </CalendarDataProvider>
      </UserProvider>
    </AuthProvider>,
  );
}

const profileAsks = () => backend.history.get!.filter((request) => request.url === profileUrl).length;

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  shell = createFakeShell();
  nativeSession = { token: 'stored-token', refresh_token: 'ref', user: sessionUser };
  shell.answer('get_auth_data', () => nativeSession);
  shell.answer('clear_auth_data', () => {
    nativeSession = null;
    return null;
  });
  shell.answer('is_task_window_open', false);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(async () => {
  vi.useRealTimers();
  await tearDownShellTest(backend);
});

describe('a start while the profile cannot be loaded', () => {
  const failures: [string, (mock: MockAdapter) => void][] = [
    ['the backend is away', (mock) => mock.onGet(profileUrl).networkErrorOnce()],
    ['the backend answers 500', (mock) => mock.onGet(profileUrl).replyOnce(500, { message: 'boom' })],
    ['the request times out', (mock) => mock.onGet(profileUrl).timeoutOnce()],
  ];

  it.each(failures)('says so when %s, and reaches the main screen by itself', async (_, fail) => {
    fail(backend);
    backend.onGet(profileUrl).networkErrorOnce();
    backend.onGet(profileUrl).reply(200, profile);
    renderWindow();

    expect(await screen.findByRole('heading', { name: message })).toBeVisible();
    expect(screen.getByRole('button', { name: 'Tentar novamente' })).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Sair' })).toBeEnabled();
    expect(screen.queryByTestId('onboarding')).toBeNull();

    // The first retry meets the backend still away; the message stays through it.
    await act(() => vi.advanceTimersByTimeAsync(PROFILE_RETRY_DELAYS_MS[0]));
    await waitFor(() => expect(profileAsks()).toBe(2));
    expect(screen.getByRole('heading', { name: message })).toBeVisible();

    await act(() => vi.advanceTimersByTimeAsync(PROFILE_RETRY_DELAYS_MS[1]));
    expect(await screen.findByTestId('calendar-page')).toBeEmptyDOMElement();
    expect(screen.queryByRole('heading', { name: message })).toBeNull();
    expect(profileAsks()).toBe(3);

    // Nothing keeps trying once the profile is there.
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(profileAsks()).toBe(3);
  });

  it('tries at once on "Tentar novamente"', async () => {
    backend.onGet(profileUrl).networkErrorOnce();
    backend.onGet(profileUrl).reply(200, profile);
    renderWindow();

    fireEvent.click(await screen.findByRole('button', { name: 'Tentar novamente' }));
    expect(await screen.findByTestId('calendar-page')).toBeInTheDocument();
    expect(profileAsks()).toBe(2);
  });

  it('signs out from "Sair" and stops trying', async () => {
    backend.onGet(profileUrl).networkError();
    renderWindow();

    fireEvent.click(await screen.findByRole('button', { name: 'Sair' }));
    expect(await screen.findByTestId('onboarding')).toBeInTheDocument();
    expect(nativeSession).toBeNull();
    expect(screen.queryByRole('heading', { name: message })).toBeNull();
    const asked = profileAsks();
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(profileAsks()).toBe(asked);
  });

  it('keeps a loaded profile through a failed reload, with no retry', async () => {
    backend.onGet(profileUrl).replyOnce(200, profile);
    backend.onGet(profileUrl).networkError();
    renderWindow();
    await screen.findByTestId('calendar-page');

    await act(async () => {
      shell.bus.deliver('auth-token-changed', {});
      await vi.advanceTimersByTimeAsync(10);
    });
    await waitFor(() => expect(profileAsks()).toBe(2));
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(screen.getByTestId('calendar-page')).toBeInTheDocument();
    expect(profileAsks()).toBe(2);
  });
});

describe('a profile the backend does not know', () => {
  const missing = 'Sua conta não foi encontrada';

  it('is not told as a lost connection, and is not asked for again by itself', async () => {
    backend.onGet(profileUrl).reply(404, { message: 'User not found' });
    renderWindow();

    expect(await screen.findByRole('heading', { name: missing })).toBeVisible();
    expect(screen.queryByRole('heading', { name: message })).toBeNull();
    expect(screen.getByRole('button', { name: 'Sair' })).toBeEnabled();
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(profileAsks()).toBe(1);

    fireEvent.click(screen.getByRole('button', { name: 'Sair' }));
    expect(await screen.findByTestId('onboarding')).toBeInTheDocument();
    expect(nativeSession).toBeNull();
  });

  it('gives way to the connection message when a later try finds no server', async () => {
    backend.onGet(profileUrl).replyOnce(404, { message: 'User not found' });
    backend.onGet(profileUrl).networkErrorOnce();
    backend.onGet(profileUrl).reply(200, profile);
    renderWindow();

    fireEvent.click(await screen.findByRole('button', { name: 'Tentar novamente' }));
    expect(await screen.findByRole('heading', { name: message })).toBeVisible();
    await act(() => vi.advanceTimersByTimeAsync(PROFILE_RETRY_DELAYS_MS[1]));
    expect(await screen.findByTestId('calendar-page')).toBeInTheDocument();
  });
});
