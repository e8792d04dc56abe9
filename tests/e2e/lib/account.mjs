// An account on the stand-in backend for scenarios whose subject comes after signing in. Signing
// up and the onboarding are proven through their own screens; here they are only the setting.
import assert from 'node:assert/strict';

import { startKeyring } from './keyring.mjs';
import { waitFor } from './processes.mjs';
import { launch } from './shell.mjs';

let accounts = 0;

/** @typedef {Awaited<ReturnType<typeof import('./backend.mjs').startBackend>>} Backend */

/**
 * How createAccount makes an account.
 * @typedef {{ name?: string, completeOnboarding?: boolean, dayStartTime?: string, dayEndTime?: string }} AccountOptions
 */

/**
 * Signs a new user up and in on the backend, and completes the onboarding unless told not to.
 * Answers { user, token, refreshToken, email, password }.
 * @param {Backend} backend
 * @param {AccountOptions} [options]
 */
export async function createAccount(
  backend,
  { name = 'Lia Andrade', completeOnboarding = true, dayStartTime = '08:00', dayEndTime = '22:00' } = {},
) {
  accounts += 1;
  const email = `pessoa.${process.pid}.${Date.now()}.${accounts}@example.com`;
  const password = 'senha-de-teste-1';
  const signedUp = await backend.request('POST', '/user', { name, email, password });
  if (signedUp.status !== 201)
    throw new Error(`sign-up answered ${signedUp.status}: ${JSON.stringify(signedUp.body)}`);
  const signedIn = await backend.request('POST', '/user/login', { email, password });
  if (signedIn.status !== 200)
    throw new Error(`sign-in answered ${signedIn.status}: ${JSON.stringify(signedIn.body)}`);
  const { access_token: token, refresh_token: refreshToken, user } = signedIn.body;
  if (completeOnboarding) {
    const completed = await backend.request(
      'POST',
      '/user/onboarding/complete',
      { dayStartTime, dayEndTime, routines: [], skipped: false, markComplete: true },
      token,
    );
    if (completed.status >= 300) throw new Error(`onboarding completion answered ${completed.status}`);
  }
  return { user, token, refreshToken, email, password };
}

/**
 * Hands the account's session to the shell from the main page, as the sign-in form does once the
 * backend has answered, and waits until the page has loaded the profile.
 */
export async function signIn(app, account) {
  const session = { token: account.token, refreshToken: account.refreshToken, user: account.user };
  await app.main.evaluate(
    `window.__velunta.invoke('store_auth_data', ${JSON.stringify(session)})
      .then(() => window.__velunta.emit('auth-token-changed', {}))`,
  );
  await waitFor('the signed-in session in the main page', () =>
    app.main.evaluate(`window.__velunta.invoke('is_authenticated', {})`),
  );
}

/**
 * The planner signed in as a new account (see createAccount for `options`), on a private bus with
 * a keyring: without a Secret Service, keeping the session would wait on the bus for one. `env`
 * adds variables for the shell. Answers launch()'s answer plus { account, keyring }; its stop()
 * also ends the keyring.
 * @param {Backend} backend
 * @param {AccountOptions & { env?: NodeJS.ProcessEnv }} [options]
 */
export async function launchSignedIn(backend, { env = {}, ...options } = {}) {
  const keyring = await startKeyring();
  let app;
  try {
    app = await launch({ env: { ...keyring.env, ...env } });
    const account = await createAccount(backend, options);
    await signIn(app, account);
    return {
      ...app,
      account,
      keyring,
      async stop() {
        await app.stop();
        await keyring.stop();
      },
    };
  } catch (error) {
    await app?.stop();
    await keyring.stop();
    throw error;
  }
}

/** A standard task of the account's, scheduled from `start` to `end` (ms). Answers { id, title, start, end }. */
export async function createScheduledTask(backend, account, title, start, end) {
  const { token } = account;
  const created = await backend.request(
    'POST',
    '/tasks',
    { tasks: [{ title, group: 'Trabalho', type: 'standard', estimate: 30, status: 'ToDo' }] },
    token,
  );
  assert.equal(created.status, 201, JSON.stringify(created.body));
  const [{ id }] = created.body;
  const scheduled = await backend.request(
    'POST',
    '/schedules',
    { startTime: new Date(start).toISOString(), endTime: new Date(end).toISOString(), taskId: id },
    token,
  );
  assert.ok(scheduled.status < 300, JSON.stringify(scheduled.body));
  return { id, title, start, end };
}

/** Seconds always shown on the focus timer and the intro presentation already seen, so the day list is in front. */
export function showSecondsWithoutIntro(app, account) {
  return app.main.evaluate(`(() => {
    localStorage.setItem('timer_seconds_display', 'always');
    localStorage.setItem(${JSON.stringify(`intro_carousel_seen_v1:${account.user.id}`)}, 'true');
  })()`);
}
