// Answers that come late, in the real shell: token renewals against a backend that takes every
// connection and never answers, so each call is answered only when its own time limit ends. The
// answers arrive after the engine has long been idle, after the page was reloaded and in a hidden
// window; the shells must survive them all and every call of a live page must settle.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { startSilentBackend } from './lib/backend.mjs';
import { launch } from './lib/shell.mjs';

const shells = 3;
const waves = 3;
const callsPerWave = 40;
// Longer than the engine's idle time after which it lets go of its script context for messages.
const quietBetweenWaves = 12000;

let silent;
let planners = [];
let keyring;

before(async () => {
  silent = await startSilentBackend();
  // Signing in saves the sealed file, which needs a keyring to answer.
  keyring = await startKeyring();
  planners = await Promise.all(Array.from({ length: shells }, () => launch({ env: keyring.env })));
});

after(async () => {
  await Promise.all(planners.map((planner) => planner.stop()));
  await silent?.stop();
  await keyring?.stop();
});

const signIn = (page) =>
  page.evaluate(`window.__velunta.invoke('store_auth_data', {
    token: 'access-e2e', refreshToken: 'refresh-e2e', user: { id: 'u1', name: 'Ana', email: 'ana@example.com' } })
    .then(() => true)`);

/** Starts `count` renewals in `page` without waiting; their outcomes collect in window.e2eLate. */
const startRenewals = (page, count) =>
  page.evaluate(`(() => {
    window.e2eLate ??= [];
    for (let i = 0; i < ${count}; i += 1) {
      window.__velunta.invoke('refresh_access_token').then(
        (value) => window.e2eLate.push({ value }),
        (error) => window.e2eLate.push({ error: String(error) }));
    }
    return true;
  })()`);

const settled = (page) => page.evaluate('(window.e2eLate ?? []).length');

test('hundreds of late answers crash no shell, and every call of a live page settles', async () => {
  const [plain, reloading, hidden] = planners;
  for (const planner of planners) await signIn(planner.main);
  await signIn(hidden.focus);

  for (let wave = 0; wave < waves; wave += 1) {
    await startRenewals(plain.main, callsPerWave);
    await startRenewals(reloading.main, callsPerWave);
    await startRenewals(hidden.focus, callsPerWave);
    if (wave === 0) {
      // Renewals that hold every worker must not keep a quick command waiting behind them.
      const quick = await plain.main.evaluate(
        "window.__velunta.invoke('is_authenticated').then((value) => ({ value, lateSoFar: window.e2eLate.length }))",
        60000,
      );
      assert.deepEqual(quick, { value: true, lateSoFar: 0 });
    }
    if (wave === waves - 1) {
      // The page that asked goes away before its answers come.
      // The reload starts after the answer has left, and the answer takes one round trip: a
      // document torn down before it is read fails the evaluation itself.
      await reloading.main.evaluateNow('(setTimeout(() => location.reload(), 0), true)');
    }
    await new Promise((resolve) => setTimeout(resolve, quietBetweenWaves));
  }

  const expected = waves * callsPerWave;
  for (const [name, page] of [
    ['the main window', plain.main],
    ['the hidden focus window', hidden.focus],
  ]) {
    await waitFor(`every late answer in ${name}`, async () => (await settled(page)) === expected, 90000, 500);
    const outcomes = await page.evaluate('window.e2eLate');
    for (const outcome of outcomes)
      assert.match(String(outcome.error), /timed out|Timeout/i, JSON.stringify(outcome));
  }
  // The reloaded page's own calls (the waves before the reload) belong to its old document; the
  // new one heard nothing it did not ask for.
  await waitFor('the reloaded page', () =>
    reloading.main.evaluate("document.readyState === 'complete' && typeof window.__velunta === 'object'"),
  );
  assert.equal(await settled(reloading.main), 0);
  // Wait out the reloaded page's last answers, then prove each shell still answers.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  for (const planner of planners) {
    assert.equal(planner.shell.running(), true, planner.shell.output());
    assert.equal(await planner.main.evaluate("window.__velunta.invoke('is_authenticated')"), true);
  }
});
