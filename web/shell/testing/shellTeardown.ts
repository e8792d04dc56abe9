import type MockAdapter from 'axios-mock-adapter';
import { cleanup } from '@testing-library/react';
import { vi } from 'vitest';
import { setShellForTests } from '../bridge';

/**
 * Ends a test that rendered the real providers on a fake shell. The window's event bus outlives
 * a test: unmount, then let its 30 ms teardown run, so the next test's tree listens on its own
 * fake shell.
 */
export async function tearDownShellTest(backend: MockAdapter): Promise<void> {
  cleanup();
  await new Promise((resolve) => setTimeout(resolve, 50));
  backend.restore();
  setShellForTests(null);
  vi.restoreAllMocks();
}
