// Mounts a component under test inside the real providers, against the fake backend seeded with
// the test's scenario, and hands the test the requests the page sends.
import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { answerChangesLikeBackend, createFakeBackend } from '../../../planning/testing/fakeBackend';
import { installSignedInShell, PlanningTestProviders } from '../../../planning/testing/PlanningTestProviders';
import '../../../shell/theme/index.css';
import type { HarnessScenario } from './scenario';

export function mountHarness(render: (scenario: HarnessScenario) => ReactNode): void {
  const scenario = window.__harnessScenario ?? {};
  const backend = createFakeBackend(scenario.seed);
  answerChangesLikeBackend(backend, scenario.seed, scenario.failures);
  installSignedInShell();
  window.__harness = { requests: backend.requests, changes: backend.changes };
  const root = document.getElementById('root');
  if (!root) throw new Error('harness page without #root');
  createRoot(root).render(
    <StrictMode>
      <PlanningTestProviders>{render(scenario)}</PlanningTestProviders>
    </StrictMode>,
  );
}
