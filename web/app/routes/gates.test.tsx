import { render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { CalendarGate } from './CalendarGate';
import { OnboardingGate } from './OnboardingGate';

const state = vi.hoisted(() => ({
  auth: { isAuthenticated: false, isLoading: false },
  user: { user: null as { onboardingCompletedAt?: string | null } | null, isLoading: false },
}));

vi.mock('../../account/AuthProvider', () => ({ useAuth: () => state.auth }));
vi.mock('../../account/UserProvider', () => ({ useUser: () => state.user }));
vi.mock('../../planning/data/CalendarDataProvider', () => ({
  useCalendarActions: () => ({
    refetchTasks: () => Promise.resolve(),
    refetchSchedulesWithoutTasks: () => Promise.resolve(),
    refetchCategories: () => Promise.resolve(),
  }),
}));
vi.mock('./screens', () => ({
  CalendarPage: () => <div data-testid="calendar-page" />,
  OnboardingFlow: (props: { isOpen: boolean; initialStep: string }) => (
    <div data-testid="onboarding" data-open={String(props.isOpen)} data-step={props.initialStep} />
  ),
}));

const completed = { onboardingCompletedAt: '2025-01-02T10:00:00.000Z' };
const unfinished = { onboardingCompletedAt: null };

type Case = [
  string,
  { authLoading?: boolean; signedIn?: boolean; profile?: object | null; profileLoading?: boolean },
  'spinner' | 'dark' | 'calendar',
  string | null,
];

const cases: Case[] = [
  ['the session still loading', { authLoading: true, profileLoading: true }, 'spinner', null],
  ['signed out', {}, 'dark', 'welcome'],
  ['signed in, profile loading, none yet', { signedIn: true, profileLoading: true }, 'dark', null],
  ['signed in, profile could not be loaded', { signedIn: true }, 'dark', null],
  ['signed in, onboarding not finished', { signedIn: true, profile: unfinished }, 'dark', 'name'],
  ['signed in, profile without the member', { signedIn: true, profile: {} }, 'dark', 'name'],
  ['signed in, onboarding finished', { signedIn: true, profile: completed }, 'calendar', null],
  [
    'signed in, finished profile reloading',
    { signedIn: true, profile: completed, profileLoading: true },
    'calendar',
    null,
  ],
  [
    'signed in, unfinished profile reloading',
    { signedIn: true, profile: unfinished, profileLoading: true },
    'dark',
    'name',
  ],
];

describe('the gates', () => {
  beforeEach(() => {
    state.auth = { isAuthenticated: false, isLoading: false };
    state.user = { user: null, isLoading: false };
  });

  it.each(cases)('%s', (_, given, calendar, onboardingStep) => {
    state.auth = { isAuthenticated: given.signedIn ?? false, isLoading: given.authLoading ?? false };
    state.user = {
      user: given.profile ?? null,
      isLoading: (given.authLoading ?? false) || (given.profileLoading ?? false),
    };
    const { container } = render(
      <>
        <CalendarGate />
        <OnboardingGate />
      </>,
    );

    expect(screen.queryByRole('status') !== null).toBe(calendar === 'spinner');
    expect(screen.queryByTestId('calendar-page') !== null).toBe(calendar === 'calendar');
    if (calendar === 'dark') {
      expect(container.firstElementChild).toHaveClass('min-h-screen', 'bg-gray-900');
      expect(container.firstElementChild).toBeEmptyDOMElement();
    }
    const overlay = screen.queryByTestId('onboarding');
    expect(overlay?.getAttribute('data-step') ?? null).toBe(onboardingStep);
    if (overlay) expect(overlay).toHaveAttribute('data-open', 'true');
  });
});
