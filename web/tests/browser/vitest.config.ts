// Browser tests: Node tests driving Chromium on harness pages (see README.md here).
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['tests/browser/**/*.browser.ts'],
    environment: 'node',
    globalSetup: ['tests/browser/buildHarness.ts'],
    testTimeout: 30_000,
    hookTimeout: 60_000,
    // Each test file starts its own Chromium; a few at a time keep the machine responsive.
    maxWorkers: 3,
  },
});
