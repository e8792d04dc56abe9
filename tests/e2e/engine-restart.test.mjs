// An engine process that ends on its own is replaced: each window's page comes back by itself in a
// new process, signed in, with the focus timer still counting.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { createAccount, createScheduledTask, showSecondsWithoutIntro, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { webProcessOf } from './lib/engine-processes.mjs';
import { inputFor } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { assetOrigin, launch } from './lib/shell.mjs';
import { findWindow, windowState } from './lib/windows.mjs';

const MINUTE = 60_000;
const title = 'Revisar a proposta do cliente';

let backend;
let keyring;
let planner;

before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  planner = await launch({ env: keyring.env });
  const account = await createAccount(backend);
  const now = Date.now();
  await createScheduledTask(backend, account, title, now - 10 * MINUTE, now + 20 * MINUTE);
  await showSecondsWithoutIntro(planner, account);
  await signIn(planner, account);
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
});

const isMainPage = (url) =>
  url.startsWith(`${assetOrigin}/`) && !url.startsWith(`${assetOrigin}/task-window`);
const isFocusPage = (url) => url === `${assetOrigin}/task-window`;

/** Kills the web process of one window's page and connects to the page that replaces it. */
async function killPageOf(which) {
  const previous = planner[which];
  const pid = await webProcessOf(planner, previous);
  const endings = (planner.shell.output().match(/the engine process of the window/g) ?? []).length;
  process.kill(pid, 'SIGKILL');
  const label = which === 'main' ? 'main' : 'task-window';
  await waitFor(
    'the ending logged',
    () =>
      planner.shell
        .output()
        .includes(
          `the engine process of the window \`${label}\` ended (it crashed or was killed); its page is loaded again`,
        ) && (planner.shell.output().match(/the engine process of the window/g) ?? []).length > endings,
  );
  // The page keeps its place in the inspector; a session of the process that ended hears nothing.
  previous.close();
  planner[which] = await planner.page(
    `the ${which} window again`,
    which === 'main' ? isMainPage : isFocusPage,
  );
  assert.notEqual(await webProcessOf(planner, planner[which]), pid);
}

const timerText = () =>
  planner.focus.evaluate(`document.querySelector('[data-testid="timer-text"]')?.textContent ?? null`);
const seconds = (text) => {
  const [m, s] = text.split(':').map(Number);
  return m * 60 + s;
};

test('the main window at rest comes back signed in, and a real click starts the task', async () => {
  await waitFor('the task in the main window', () =>
    planner.main.evaluate(`document.body.innerText.includes(${JSON.stringify(title)})`),
  );
  await killPageOf('main');
  await waitFor('the task in the new page', () =>
    planner.main.evaluate(`document.body.innerText.includes(${JSON.stringify(title)})`),
  );
  assert.equal(planner.shell.running(), true);

  const mainInput = await inputFor(planner, 'main');
  await mainInput.hover({ text: title });
  await mainInput.click('button[aria-label="Iniciar tarefa"]');
  const focusId = await findWindow(planner.display, 'Tarefa Ativa');
  await waitFor(
    'the focus window mapped',
    async () => (await windowState(planner.display, focusId)).viewable,
  );
  const first = await waitFor('the countdown', timerText);
  await waitFor('the countdown to fall', async () => seconds((await timerText()) ?? first) < seconds(first));
});

test('the focus window killed while it counts comes back still counting', async () => {
  const before = await waitFor('the countdown', timerText);
  await killPageOf('focus');
  const resumed = await waitFor('the countdown in the new page', timerText);
  // Still the same countdown, not one started again.
  assert.ok(seconds(resumed) <= seconds(before) + 1, `${before} then ${resumed}`);
  await waitFor(
    'the countdown to fall',
    async () => seconds((await timerText()) ?? resumed) < seconds(resumed),
  );
  const focusId = await findWindow(planner.display, 'Tarefa Ativa');
  assert.equal((await windowState(planner.display, focusId)).viewable, true);
});

test('the hidden focus window killed comes back and counts at the next start', async () => {
  await planner.focus.evaluate(`window.__velunta.invoke('close_task_window', {})`);
  const focusId = await findWindow(planner.display, 'Tarefa Ativa');
  await waitFor(
    'the focus window hidden',
    async () => !(await windowState(planner.display, focusId)).viewable,
  );
  await killPageOf('focus');
  const mainInput = await inputFor(planner, 'main');
  await mainInput.hover({ text: title });
  await mainInput.click('button[aria-label="Iniciar tarefa"]');
  await waitFor(
    'the focus window mapped',
    async () => (await windowState(planner.display, focusId)).viewable,
  );
  const first = await waitFor('the countdown', timerText);
  await waitFor('the countdown to fall', async () => seconds((await timerText()) ?? first) < seconds(first));
});
