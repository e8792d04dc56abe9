// The focus timer where the planner's local storage keeps nothing (its database replaced by a
// folder, as a damaged or unwritable data folder leaves it): a task started with a real click
// still counts down in the focus window, and the main window tells the user that the storage
// keeps nothing.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';

const MINUTE = 60_000;
const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-nostorage-shots-'));
const home = mkdtempSync(join(tmpdir(), 'velunta-nostorage-home-'));
const data = join(home, 'data');

let backend;
let keyring;
let planner;
let account;

before(async () => {
  // Where the engine keeps the pages' local storage, a folder stands in its database's way.
  mkdirSync(join(data, 'com.mirabex.dev', 'webview', 'localstorage', 'velunta_localhost_0.localstorage'), {
    recursive: true,
  });
  backend = await startBackend();
  keyring = await startKeyring();
  planner = await launch({
    env: {
      ...keyring.env,
      HOME: home,
      XDG_DATA_HOME: data,
      XDG_CACHE_HOME: join(home, 'cache'),
    },
  });
  account = await createAccount(backend);
  const now = Date.now();
  const created = await backend.request(
    'POST',
    '/tasks',
    {
      tasks: [
        {
          title: 'Escrever o relatório',
          group: 'Trabalho',
          type: 'standard',
          estimate: 30,
          status: 'ToDo',
        },
      ],
    },
    account.token,
  );
  assert.equal(created.status, 201, JSON.stringify(created.body));
  await backend.request(
    'POST',
    '/schedules',
    {
      taskId: created.body[0].id,
      startTime: new Date(now - 10 * MINUTE).toISOString(),
      endTime: new Date(now + 20 * MINUTE).toISOString(),
    },
    account.token,
  );
  await signIn(planner, account);
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  rmSync(home, { recursive: true, force: true });
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('a task started where the storage keeps nothing counts down in the focus window', async () => {
  const main = await inputFor(planner, 'main');
  // Nothing the storage could keep: the presentation comes, and the user skips it.
  await main.click({ text: 'Pular', selector: 'button' }, { timeoutMs: 60000 });
  await waitFor(
    'the storage told to keep nothing',
    () =>
      planner.main.evaluate(`document.body.innerText.includes('Não foi possível gravar os dados locais')`),
    20000,
  );
  await main.click('button[aria-label="Iniciar tarefa"]');
  const timeText = () =>
    planner.focus.evaluate(`document.querySelector('[data-testid="timer-text"]')?.textContent ?? null`);
  await waitFor('the countdown in the focus window', async () =>
    /^\d+ min$|^\d\d:\d\d$/.test((await timeText()) ?? ''),
  );
  assert.equal(await planner.focus.evaluate(`localStorage.getItem('activeTaskData')`), null);
  assert.ok((await planner.focus.evaluate('document.body.innerText')).includes('Escrever o relatório'));
  const first = await timeText();
  await waitFor('the countdown to move', async () => (await timeText()) !== first, 70000, 500);
  await screenshot(planner.display, join(shots, 'focus-without-storage.png'));
});
