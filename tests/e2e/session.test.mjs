// The sealed sign-in file in the real shell: written from the page, private to the user, unreadable
// without the keyring's key, and read back by the next start of the program.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, statSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';

// Characters a hand-written JSON writer or reader gets wrong: quotes, a backslash, a control
// character, letters outside ASCII and one outside the Basic Multilingual Plane.
const record = {
  token: `access.${'A1b2-C3d4_'.repeat(6)}`,
  refreshToken: `refresh.${'z9Y8/x7W+'.repeat(5)}=`,
  user: {
    id: '6f1c2b9e-1d2a-4c3b-9e8f-0a1b2c3d4e5f',
    name: 'Zoë "Zé" Ñandú \\ tab\tend 🎯',
    email: 'zoe.nandu@example.com',
  },
};
const answered = { token: record.token, refresh_token: record.refreshToken, user: record.user };

let keyring;
let dataHome;
let planner;
let signInFile;

const shellEnv = () => ({ ...keyring.env, XDG_DATA_HOME: dataHome });
const invoke = (page, command, args = {}) =>
  page.evaluate(`window.__velunta.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})`);

before(async () => {
  keyring = await startKeyring();
  dataHome = mkdtempSync(join(tmpdir(), 'velunta-e2e-data-'));
  signInFile = join(dataHome, 'com.mirabex.dev', 'auth_data.json');
  planner = await launch({ env: shellEnv() });
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  if (dataHome) rmSync(dataHome, { recursive: true, force: true });
});

test('storing a session writes a sealed file only the user can read', async () => {
  assert.equal(existsSync(signInFile), false);
  assert.equal(await invoke(planner.main, 'store_auth_data', record), null);

  const content = readFileSync(signInFile);
  assert.equal(content.subarray(0, 8).toString('latin1'), 'VLTSEAL1');
  for (const secret of [record.token, record.refreshToken, record.user.email, record.user.name]) {
    assert.equal(content.includes(Buffer.from(secret, 'utf8')), false, `the file shows ${secret}`);
  }
  assert.equal(statSync(signInFile).mode & 0o777, 0o600);
  assert.equal(statSync(join(dataHome, 'com.mirabex.dev')).mode & 0o777, 0o700);
  // The running program answers it from either window.
  assert.deepEqual(await invoke(planner.focus, 'get_auth_data'), answered);
});

test('the next start of the program reads the same session from the file', async () => {
  await planner.stop();
  planner = await launch({ env: shellEnv() });
  // Asked first, so that it is this command that has to read the file into the new process.
  assert.equal(await invoke(planner.focus, 'is_authenticated'), true);
  assert.deepEqual(await invoke(planner.main, 'get_auth_data'), answered);
});

test('clearing the session removes the file and both windows read signed out', async () => {
  assert.equal(await invoke(planner.main, 'clear_auth_data'), null);
  assert.equal(existsSync(signInFile), false);
  for (const page of [planner.main, planner.focus]) {
    assert.equal(await invoke(page, 'get_auth_data'), null);
    assert.equal(await invoke(page, 'is_authenticated'), false);
  }
});

test('a file sealed under another keyring reads as signed out and the program keeps running', async () => {
  assert.equal(await invoke(planner.main, 'store_auth_data', record), null);
  await planner.stop();
  const elsewhere = await startKeyring();
  try {
    planner = await launch({ env: { ...elsewhere.env, XDG_DATA_HOME: dataHome } });
    assert.equal(await invoke(planner.main, 'get_auth_data'), null);
    assert.equal(await invoke(planner.focus, 'is_authenticated'), false);
    assert.equal(planner.shell.running(), true);
    await waitFor('the warning about the unreadable file', () =>
      /Failed to load auth data/.test(planner.shell.output()),
    );
  } finally {
    await planner.stop();
    planner = undefined;
    await elsewhere.stop();
  }
});
