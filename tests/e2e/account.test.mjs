// An account against the stand-in backend, in the real shell: signing up and in from the page,
// renewing an expired access token, the session surviving a restart, and signing out in one
// window reaching the other.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { backendOrigin, startBackend } from './lib/backend.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';

const account = {
  name: 'Marta Quirino',
  email: 'marta.quirino@example.com',
  password: 'segredo-forte-1',
};

let backend;
let keyring;
let dataHome;
let planner;
// What the tests hand on to each other: the signed-in user and the session the shell holds.
let user;
let session;
let renewedTokens = [];
let restored;

const shellEnv = () => ({ ...keyring.env, XDG_DATA_HOME: dataHome });
const signInFile = () => join(dataHome, 'com.mirabex.dev', 'auth_data.json');
const invoke = (page, command, args = {}) =>
  page.evaluate(`window.__velunta.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})`);
const profileLoads = (from, status) =>
  backend
    .log()
    .slice(from)
    .filter((line) => line === `GET /user/${user.id} ${status}`).length;

before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  dataHome = mkdtempSync(join(tmpdir(), 'velunta-e2e-data-'));
  planner = await launch({ env: shellEnv() });
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  if (dataHome) rmSync(dataHome, { recursive: true, force: true });
});

test('signing up and in from the main page stores a session that both pages then load the profile with', async () => {
  assert.equal(await invoke(planner.main, 'get_auth_data'), null);
  const answers = await planner.main.evaluate(`(async () => {
    const post = async (path, body) => {
      const response = await fetch(${JSON.stringify(backendOrigin)} + path, {
        method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
      return { status: response.status, body: await response.json() };
    };
    const account = ${JSON.stringify(account)};
    const signedUp = await post('/user', account);
    const signedIn = await post('/user/login', { email: account.email, password: account.password });
    return { signedUp, signedIn };
  })()`);
  assert.equal(answers.signedUp.status, 201, JSON.stringify(answers.signedUp.body));
  assert.equal(answers.signedIn.status, 200, JSON.stringify(answers.signedIn.body));
  const login = answers.signedIn.body;
  user = login.user;
  assert.deepEqual(user, { id: answers.signedUp.body.id, name: account.name, email: account.email });

  const mark = backend.log().length;
  await planner.main.evaluate(
    `window.__velunta.invoke('store_auth_data', ${JSON.stringify({
      token: login.access_token,
      refreshToken: login.refresh_token,
      user,
    })}).then(() => window.__velunta.emit('auth-token-changed', {}))`,
  );
  session = { token: login.access_token, refresh_token: login.refresh_token, user };
  assert.deepEqual(await invoke(planner.focus, 'get_auth_data'), session);
  assert.equal(existsSync(signInFile()), true);
  // Each page re-reads the session on the event and loads the user's profile with its token.
  await waitFor('both pages loading the profile', () => profileLoads(mark, 200) >= 2);
  assert.equal(profileLoads(mark, 401), 0);
});

test('concurrent renewals of an expired access token each answer a token the backend accepts', async () => {
  // A session whose access token lives one second.
  assert.equal((await backend.request('POST', '/test/access-token-lifetime', { seconds: 1 })).status, 204);
  const login = await backend.request('POST', '/user/login', {
    email: account.email,
    password: account.password,
  });
  assert.equal(login.status, 200);
  assert.equal(
    await invoke(planner.main, 'store_auth_data', {
      token: login.body.access_token,
      refreshToken: login.body.refresh_token,
      user,
    }),
    null,
  );
  await waitFor(
    'the access token to expire',
    async () =>
      (await backend.request('GET', `/user/${user.id}`, undefined, login.body.access_token)).status === 401,
  );
  assert.equal((await backend.request('POST', '/test/access-token-lifetime', { seconds: 3600 })).status, 204);

  const mark = backend.log().length;
  const renewals = `Promise.all([1, 2, 3].map(() => window.__velunta.invoke('refresh_access_token')))`;
  const tokens = (
    await Promise.all([planner.main.evaluate(renewals), planner.focus.evaluate(renewals)])
  ).flat();
  renewedTokens = tokens;
  assert.equal(new Set(tokens).size, tokens.length, 'each renewal answers a token of its own');
  for (const token of tokens) {
    assert.equal(typeof token, 'string');
    const profile = await backend.request('GET', `/user/${user.id}`, undefined, token);
    assert.equal(profile.status, 200, token);
    assert.equal(profile.body.id, user.id);
  }
  const renewedOnBackend = backend
    .log()
    .slice(mark)
    .filter((line) => line === 'POST /user/refresh 200');
  assert.equal(renewedOnBackend.length, tokens.length);

  // The session keeps its refresh token and user, and holds one of the renewed tokens.
  session = await invoke(planner.main, 'get_auth_data');
  assert.ok(tokens.includes(session.token), session.token);
  assert.equal(session.refresh_token, login.body.refresh_token);
  assert.deepEqual(session.user, user);
  assert.deepEqual(await invoke(planner.focus, 'get_auth_data'), session);
});

test('after a restart the shell answers a renewed session and the pages load the profile with it', async () => {
  await planner.stop();
  const mark = backend.log().length;
  planner = await launch({ env: shellEnv() });
  restored = await invoke(planner.main, 'get_auth_data');
  assert.ok(renewedTokens.includes(restored.token), restored.token);
  assert.equal(restored.refresh_token, session.refresh_token);
  assert.deepEqual(restored.user, user);
  assert.equal(await invoke(planner.focus, 'is_authenticated'), true);
  // The freshly started pages read the stored session by themselves and use its token.
  await waitFor('both pages loading the profile', () => profileLoads(mark, 200) >= 2);
  assert.equal(profileLoads(mark, 401), 0);
});

test('the file held the same token as the shell before the restart', () => {
  assert.deepEqual(restored, session);
});

test('signing out in the main window reaches the focus window', async () => {
  assert.equal(
    await planner.focus.evaluate(`window.__velunta.listen('auth-token-changed', (payload) => {
      (window.e2eAuthChanges ??= []).push(payload ?? null);
    }).then(() => true)`),
    true,
  );
  await planner.main.evaluate(`window.__velunta.invoke('clear_auth_data')
    .then(() => window.__velunta.emit('auth-token-changed', {}))`);
  const heard = await waitFor('the focus window hearing of it', () =>
    planner.focus.evaluate('window.e2eAuthChanges ?? null'),
  );
  assert.deepEqual(heard, [{}]);
  assert.equal(await invoke(planner.focus, 'get_auth_data'), null);
  assert.equal(await invoke(planner.focus, 'is_authenticated'), false);
  assert.equal(existsSync(signInFile()), false);
});
