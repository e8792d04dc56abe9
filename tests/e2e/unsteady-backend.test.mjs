// The planner in the real shell behind a proxy that plays an unsteady backend: a start while the
// backend is away reaches the main screen by itself once it is back, a record the page cannot read
// is left out while the others show, and answers held past the page's 30 s time-out leave the
// screen and the backend agreeing, with nothing created twice.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { startProxy } from './lib/proxy.mjs';
import { launch } from './lib/shell.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-unsteady-shots-'));
const home = mkdtempSync(join(tmpdir(), 'velunta-unsteady-home-'));
const UNREACHABLE = 'Não foi possível conectar ao servidor';
// Past the page's 30 s time-out.
const HELD_MS = 34_000;
const SHEET = '[role=dialog][aria-label="Conversa com a Mavi"]:not([aria-hidden=true])';
const COMPOSER = 'textarea[aria-label="Mensagem para a Mavi"]';

let backend;
let proxy;
let keyring;
let planner;
let input;
let account;

const shellEnv = () => ({
  ...keyring.env,
  HOME: home,
  XDG_DATA_HOME: join(home, 'data'),
  XDG_CACHE_HOME: join(home, 'cache'),
});
const inMain = (script) => planner.main.evaluate(script);
const pageText = () => inMain('document.body.innerText');
const button = (text, within = '') => ({ text, selector: `${within} button`.trim() });
const logged = (pattern) => backend.log().filter((line) => pattern.test(line)).length;

async function shot(name) {
  await inMain(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 400))))',
  );
  await screenshot(planner.display, join(shots, `${name}.png`));
}

async function start() {
  planner = await launch({ env: shellEnv() });
  input = await inputFor(planner, 'main');
}

async function tasksOnBackend() {
  const answer = await backend.request('GET', '/tasks/schedules', undefined, account.token);
  assert.equal(answer.status, 200);
  return answer.body;
}

/** Today at the hour, as an instant. */
const today = (hour) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate(), hour);
};

/** The main screen, once the failed update check (no feed here) has been dismissed. */
async function mainScreenReady() {
  await input.click('button[aria-label="Dispensar"]', { timeoutMs: 60000 });
  await waitFor('the banner to go', async () => !(await pageText()).includes('Falha na atualização'));
}

before(async () => {
  backend = await startBackend({ port: 0 });
  proxy = startProxy(backend.url);
  await proxy.up();
  keyring = await startKeyring();
  account = await createAccount(backend);
  const created = await backend.request(
    'POST',
    '/tasks',
    {
      tasks: [
        { title: 'Tarefa que se lê', group: 'Pessoal', type: 'standard', estimate: 60, status: 'ToDo' },
      ],
    },
    account.token,
  );
  await backend.request(
    'POST',
    '/schedules',
    { taskId: created.body[0].id, startTime: today(9).toISOString(), endTime: today(10).toISOString() },
    account.token,
  );
  await start();
  await signIn(planner, account);
  // A new account is first shown the presentation; the user skips it.
  await input.click(button('Pular'), { timeoutMs: 30000 });
  await mainScreenReady();
});

after(async () => {
  await planner?.stop();
  await proxy?.stop();
  await keyring?.stop();
  await backend?.stop();
  rmSync(home, { recursive: true, force: true });
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('a start while the backend is away says so, then opens the main screen by itself', async () => {
  // Closed as a user closes it, so that the skipped presentation is stored and stays skipped.
  await planner.closeMainWindow();
  await planner.stop();
  await proxy.down();
  // When it comes back it also sends a task the page cannot read, beside the one it can.
  const unreadable = (tasks) => [
    ...tasks,
    {
      ...tasks[0],
      id: 'e2e-unreadable',
      title: 'Tarefa ilegível',
      schedule: { ...tasks[0].schedule, startDate: 'nope' },
    },
  ];
  proxy.reshape('GET', /^\/tasks\/schedules$/, unreadable, { times: 1 });
  await start();

  await input.box({ text: UNREACHABLE, selector: 'h1' }, { timeoutMs: 30000 });
  await input.box(button('Tentar novamente'));
  await input.box(button('Sair'));
  await shot('unsteady-1-backend-away');

  await proxy.up();
  // Nothing pressed: the page tries again by itself.
  await mainScreenReady();
  await waitFor('the readable task on the main screen', async () =>
    (await pageText()).includes('Tarefa que se lê'),
  );
  const text = await pageText();
  assert.ok(!text.includes(UNREACHABLE));
  assert.ok(!text.includes('Tarefa ilegível'));
  assert.ok(!text.includes('Algo deu errado'));
  await shot('unsteady-2-back-by-itself');
});

test('a task whose answer comes after the time-out shows once, as the backend holds it', async () => {
  proxy.hold('POST', /^\/tasks$/, HELD_MS);
  const reloads = logged(/^GET \/tasks\/schedules 200/);
  const creations = logged(/^POST \/tasks 201/);
  await input.click(button('Nova tarefa'));
  await input.type('Pagar a conta de luz');
  await input.key('Return');
  await waitFor('the task on the backend', () => logged(/^POST \/tasks 201/) === creations + 1);

  await waitFor(
    'the unknown outcome told',
    async () => (await pageText()).includes('O servidor não respondeu a tempo'),
    40000,
  );
  await shot('unsteady-3-no-answer');
  await waitFor('the reload', () => logged(/^GET \/tasks\/schedules 200/) > reloads);
  const [created] = (await tasksOnBackend()).filter((task) => task.title === 'Pagar a conta de luz');
  const rows = `[data-testid="task-row"][data-task-id="${created.id}"]`;
  await input.box({ text: 'Pagar a conta de luz', exact: false, selector: rows });

  // The late answer changes nothing: one task on the screen, one on the backend.
  await new Promise((resolve) => setTimeout(resolve, HELD_MS - 30_000 + 1500));
  const titles = await inMain(
    `[...document.querySelectorAll('[data-testid="task-row"]')].map((row) => row.textContent).filter((text) => text.includes('Pagar a conta de luz'))`,
  );
  assert.equal(titles.length, 1);
  assert.equal((await tasksOnBackend()).filter((task) => task.title === 'Pagar a conta de luz').length, 1);
});

test('twenty tasks typed while the backend takes them only after the time-out end as the backend holds them', async () => {
  const count = 20;
  const titles = Array.from(
    { length: count },
    (_, index) => `Conta em lote ${String(index + 1).padStart(2, '0')}`,
  );
  // The backend takes each write only after the page has given up on it, so every one of them
  // lands after the reload that the next answer brings.
  proxy.delay('POST', /^\/tasks$/, HELD_MS, { times: count });
  const field = 'input[placeholder="Nome da nova tarefa..."]';
  for (const title of titles) {
    if (!(await inMain(`!!document.querySelector('${field}')`))) await input.click(button('Nova tarefa'));
    await input.click(field);
    await input.type(title);
    await input.key('Return');
  }
  const onScreen = () =>
    inMain(
      `[...document.querySelectorAll('[data-testid="task-row"]')].map((row) => row.textContent).filter((text) => text.includes('Conta em lote'))`,
    );
  const onBackend = async () =>
    (await tasksOnBackend())
      .filter((task) => task.title.startsWith('Conta em lote'))
      .map((task) => task.title);
  // The screen must end with what the backend stored, however the engine queued the writes: once
  // no write has landed for longer than one can wait, the two agree.
  let last = { screen: [], backend: [] };
  let landedAt = Date.now();
  await waitFor(
    'the screen and the backend to agree on the typed tasks',
    async () => {
      const [screen, backend] = [await onScreen(), await onBackend()];
      if (backend.length !== last.backend.length) landedAt = Date.now();
      last = { screen, backend };
      const settled = Date.now() - landedAt > HELD_MS;
      return (
        settled &&
        screen.length === backend.length &&
        backend.every((title) => screen.some((text) => text.includes(title)))
      );
    },
    HELD_MS * 6,
    1000,
  ).catch((error) => {
    throw new Error(`${error.message}: ${JSON.stringify(last)}`);
  });
  await shot('unsteady-5-late-batch');
  const stored = await onBackend();
  assert.ok(stored.length > 0, 'no typed task reached the backend');
  assert.equal(new Set(stored).size, stored.length, 'a task was created twice');
});

test('an approval whose answer comes after the time-out is never sent again', async () => {
  await input.click(COMPOSER);
  await input.type('preciso comprar pão e ligar para a Rita');
  await input.key('Return');
  const titleFields = `${SHEET} input[aria-label="Título da tarefa"]`;
  await waitFor(
    'the drafts in the sheet',
    async () => (await inMain(`document.querySelectorAll('${titleFields}').length`)) === 2,
    20000,
  );
  // Typed right after the click that opens the sheet, every letter is there.
  assert.ok((await pageText()).includes('preciso comprar pão e ligar para a Rita'));
  const before = (await tasksOnBackend()).length;

  proxy.hold('POST', /\/commit-drafts$/, HELD_MS);
  await input.click(button('Aprovar', SHEET));
  await waitFor(
    'the commit on the backend',
    () => logged(/^POST \/agent\/conversations\/[^/]+\/commit-drafts 200/) === 1,
  );
  // No second "Aprovar" while the first waits for its answer.
  assert.equal(await inMain(`!!document.querySelector('${titleFields}')`), false);

  await waitFor(
    'the unknown outcome told',
    async () => (await pageText()).includes('as tarefas podem ter sido criadas ou não'),
    40000,
  );
  // The conversation comes back as the backend holds it: the proposal done, its answer below.
  await waitFor('the conversation reloaded', async () => (await pageText()).includes('Pronto! Criei'), 15000);
  await shot('unsteady-4-approval-no-answer');
  assert.equal(await inMain(`!!document.querySelector('${titleFields}')`), false);

  await new Promise((resolve) => setTimeout(resolve, HELD_MS - 30_000 + 1500));
  assert.equal(logged(/^POST \/agent\/conversations\/[^/]+\/commit-drafts/), 1);
  const tasks = await tasksOnBackend();
  assert.equal(tasks.length, before + 2);
  assert.equal(new Set(tasks.map((task) => task.title)).size, tasks.length);
});
