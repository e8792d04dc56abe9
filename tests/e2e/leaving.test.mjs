// Leaving while work is under way: the main window is closed while a token renewal waits on a
// backend that takes the connection and never answers (its own time limit is 30 s). The program
// must end within the few seconds its web engine takes to write the pages' storage, not linger
// without a window until the renewal gives up.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startSilentBackend } from './lib/backend.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';

// The engine's storage is given up to 5 s to be written; the renewal must add at most a moment.
const endsWithinMs = 8000;

let silent;
let planner;
let keyring;

before(async () => {
  silent = await startSilentBackend();
  keyring = await startKeyring();
  planner = await launch({ env: keyring.env });
});

after(async () => {
  await planner?.stop();
  await silent?.stop();
  await keyring?.stop();
});

test('closing the main window during a renewal that never answers ends the program at once', async () => {
  await planner.main.evaluate(`window.__velunta.invoke('store_auth_data', {
    token: 'access-e2e', refreshToken: 'refresh-e2e', user: { id: 'u1', name: 'Ana', email: 'ana@example.com' } })
    .then(() => true)`);
  await planner.main.evaluate("(window.__velunta.invoke('refresh_access_token').catch(() => {}), true)");
  await waitFor('the renewal to reach the backend', () => silent.held.size > 0, 10000);

  const tookMs = await planner.closeMainWindow();
  console.log(`the program ended ${tookMs} ms after the close`);
  assert.ok(tookMs < endsWithinMs, `the program took ${tookMs} ms to end`);
});
