import MockAdapter from 'axios-mock-adapter';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../account/apiClient';
import { useAuth } from '../account/AuthProvider';
import { profile } from '../account/testing/fixtures';
import { AppProviders } from './AppProviders';
import { setShellForTests } from '../shell/bridge';
import { audioService } from '../shell/notifications';
import { createFakeShell, type FakeShell } from '../shell/testing/fakeShell';
import { tearDownShellTest } from '../shell/testing/shellTeardown';

vi.mock('./routes/screens', () => ({
  CalendarPage: () => <div data-testid="calendar-page" />,
  TaskWindowPage: () => <div data-testid="task-window-page" />,
  GoogleCallbackPage: () => <div data-testid="google-callback-page" />,
  UpdateBanner: () => <div data-testid="update-banner" />,
  OnboardingFlow: ({ initialStep }: { initialStep: string }) => <SignInProbe step={initialStep} />,
}));

// Stands in for the overlay: shows its step and signs in the way its form does.
function SignInProbe({ step }: { step: string }) {
  const { login } = useAuth();
  return (
    <div data-testid="onboarding" data-step={step}>
      <button onClick={() => void login(profile.email, 'secret')}>Entrar</button>
    </div>
  );
}

let shell: FakeShell;
let backend: MockAdapter;

const session = {
  token: 'tok',
  refresh_token: 'ref',
  user: { id: profile.id, name: profile.name, email: profile.email },
};

function renderAt(path: string) {
  window.history.replaceState(null, '', path);
  return render(<AppProviders />);
}

const dragStrip = () => document.querySelector('[data-velunta-drag-region]');

beforeEach(() => {
  shell = createFakeShell();
  shell.answer('get_auth_data', null);
  shell.answer('store_auth_data', null);
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken(null);
  vi.spyOn(audioService, 'prime').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => tearDownShellTest(backend));

describe('routes', () => {
  it.each(['/', '/auth'])('replaces %s by /calendar without a history entry to go back to', async (path) => {
    const entriesBefore = window.history.length;
    renderAt(path);
    await waitFor(() => expect(window.location.pathname).toBe('/calendar'));
    expect(window.history.length).toBe(entriesBefore);
  });

  it.each([
    ['/google-callback', 'google-callback-page'],
    ['/task-window', 'task-window-page'],
  ])('mounts %s', async (path, testId) => {
    renderAt(path);
    expect(await screen.findByTestId(testId)).toBeInTheDocument();
  });

  it('an unknown path shows no screen, but the strip, the overlay and the banner', async () => {
    renderAt('/elsewhere');
    expect(await screen.findByTestId('onboarding')).toBeInTheDocument();
    expect(dragStrip()).not.toBeNull();
    expect(screen.getByTestId('update-banner')).toBeInTheDocument();
    expect(screen.queryByTestId('calendar-page')).toBeNull();
  });
});

describe('the two windows', () => {
  it('the main window has the drag strip, the onboarding overlay and the update banner', async () => {
    const { container } = renderAt('/calendar');
    expect(await screen.findByTestId('onboarding')).toHaveAttribute('data-step', 'welcome');
    expect(container.firstElementChild).toHaveClass('App', 'bg-gray-900', 'min-h-screen', 'relative');
    expect(dragStrip()).toHaveAttribute('data-velunta-drag-region', 'true');
    expect(screen.getByTestId('update-banner')).toBeInTheDocument();
  });

  it.each([
    ['signed out', null],
    ['signed in without a finished onboarding', { ...profile, onboardingCompletedAt: null }],
  ])('the focus window never shows them, %s', async (_, loaded) => {
    if (loaded) {
      shell.answer('get_auth_data', session);
      backend.onGet(`/user/${profile.id}`).reply(200, loaded);
    }
    const { container } = renderAt('/task-window');
    await waitFor(() => expect(shell.callsOf('get_auth_data')).toHaveLength(1));
    if (loaded) await waitFor(() => expect(backend.history.get).toHaveLength(1));

    expect(container.firstElementChild?.className).toBe('App');
    expect(dragStrip()).toBeNull();
    expect(screen.queryByTestId('onboarding')).toBeNull();
    expect(screen.queryByTestId('update-banner')).toBeNull();
  });
});

describe('signing in through the overlay', () => {
  it('closes the welcome overlay at sign-in and opens a fresh one at "name" for an unfinished profile', async () => {
    let deliver!: (reply: [number, unknown]) => void;
    const answer = new Promise<[number, unknown]>((resolve) => (deliver = resolve));
    backend.onPost('/user/login').reply(200, {
      access_token: 'tok',
      refresh_token: 'ref',
      user: session.user,
    });
    backend.onGet(`/user/${profile.id}`).reply(() => answer);
    renderAt('/calendar');
    const welcome = await screen.findByTestId('onboarding');
    expect(welcome).toHaveAttribute('data-step', 'welcome');

    shell.answer('get_auth_data', session);
    fireEvent.click(screen.getByRole('button', { name: 'Entrar' }));

    await waitFor(() => expect(screen.queryByTestId('onboarding')).toBeNull());
    await act(async () => deliver([200, { ...profile, onboardingCompletedAt: null }]));
    const named = await screen.findByTestId('onboarding');
    expect(named).toHaveAttribute('data-step', 'name');
    expect(named).not.toBe(welcome);
    expect(screen.queryByTestId('calendar-page')).toBeNull();
  });
});

describe('audio priming', () => {
  it('primes on the first key or pointer press only, and stops listening when unmounted', async () => {
    const { unmount } = renderAt('/calendar');
    await screen.findByTestId('onboarding');

    fireEvent.keyDown(window, { key: 'a' });
    fireEvent.pointerDown(window);
    fireEvent.keyDown(window, { key: 'b' });
    expect(audioService.prime).toHaveBeenCalledTimes(1);

    unmount();
    vi.mocked(audioService.prime).mockClear();
    const second = renderAt('/calendar');
    await screen.findByTestId('onboarding');
    second.unmount();
    fireEvent.pointerDown(window);
    expect(audioService.prime).not.toHaveBeenCalled();
  });
});

describe('select all', () => {
  it.each([
    ['the page', () => document.body, true],
    ['a button', () => document.body.appendChild(document.createElement('button')), true],
    [
      'a checkbox',
      () => Object.assign(document.body.appendChild(document.createElement('input')), { type: 'checkbox' }),
      true,
    ],
    ['a text field', () => document.body.appendChild(document.createElement('input')), false],
    [
      'a date field',
      () => Object.assign(document.body.appendChild(document.createElement('input')), { type: 'date' }),
      false,
    ],
    ['a text area', () => document.body.appendChild(document.createElement('textarea')), false],
  ])('Ctrl+A in %s is kept from selecting the interface: %s', async (_, target, kept) => {
    renderAt('/calendar');
    await screen.findByTestId('onboarding');
    const element = target();
    expect(fireEvent.keyDown(element, { key: 'a', ctrlKey: true })).toBe(!kept);
    expect(fireEvent.keyDown(element, { key: 'A', metaKey: true })).toBe(!kept);
    // Other keys and other chords pass.
    expect(fireEvent.keyDown(element, { key: 'a' })).toBe(true);
    expect(fireEvent.keyDown(element, { key: 'c', ctrlKey: true })).toBe(true);
    if (element !== document.body) element.remove();
  });
});
