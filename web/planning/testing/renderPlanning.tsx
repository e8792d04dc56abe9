// Renders a planning component inside the real providers against a fake backend, for jsdom tests.
import { render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { onTestFinished } from 'vitest';
import { setShellForTests } from '../../shell/bridge';
import type { FakeShell } from '../../shell/testing/fakeShell';
import { useCalendarData, type CalendarDataValue } from '../data/CalendarDataProvider';
import { createFakeBackend, type FakeBackend, type PlanningSeed } from './fakeBackend';
import { installSignedInShell, PlanningTestProviders } from './PlanningTestProviders';

export interface PlanningView {
  backend: FakeBackend;
  shell: FakeShell;
  /** The store as the component sees it now. */
  store: () => CalendarDataValue;
  /** Error toasts shown now. */
  toasts: () => string[];
  unmount: () => void;
}

export async function renderPlanning(ui: ReactNode, seed: PlanningSeed = {}): Promise<PlanningView> {
  const backend = createFakeBackend(seed);
  const shell = installSignedInShell();
  let latest: CalendarDataValue | null = null;
  function StoreProbe() {
    latest = useCalendarData();
    return null;
  }
  const view = render(
    <PlanningTestProviders>
      <StoreProbe />
      {ui}
    </PlanningTestProviders>,
  );
  const unmount = () => {
    view.unmount();
    backend.restore();
    setShellForTests(null);
  };
  onTestFinished(unmount);
  // Loading goes through the real providers; a busy machine may take a while.
  await screen.findByTestId('planning-ready', {}, { timeout: 10_000 });
  return {
    backend,
    shell,
    store: () => {
      if (!latest) throw new Error('the store has not rendered');
      return latest;
    },
    toasts: () => screen.queryAllByRole('alert').map((toast) => toast.textContent ?? ''),
    unmount,
  };
}
