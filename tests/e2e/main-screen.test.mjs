// The main screen in the real shell, against the stand-in backend, walked the way a user walks it:
// the presentation after the onboarding, the failed update check, a task typed into the list, a
// task taken off today's list, the support contacts and the Google calendars.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { startUrlRecorder } from './lib/url-recorder.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-main-shots-'));
const home = mkdtempSync(join(tmpdir(), 'velunta-main-home-'));

let backend;
let keyring;
let recorder;
let planner;
let input;
let account;
let todayTask;

const day = (offset, hour = 0, minute = 0) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, hour, minute);
};

const shellEnv = () => ({
  ...keyring.env,
  ...recorder.env,
  HOME: home,
  XDG_DATA_HOME: join(home, 'data'),
  XDG_CACHE_HOME: join(home, 'cache'),
});

async function start() {
  try {
    planner = await launch({ env: shellEnv() });
  } catch (error) {
    // On a busy machine the window manager now and then misses the fresh display; once more.
    if (!String(error.message).includes('the window manager')) throw error;
    planner = await launch({ env: shellEnv() });
  }
  input = await inputFor(planner, 'main');
}

const shot = (name) => screenshot(planner.display, join(shots, `${name}.png`));
const inMain = (script) => planner.main.evaluate(script);
const pageText = () => inMain('document.body.innerText');
const button = (text) => ({ text, selector: 'button' });
/** Waits until the backend has logged a line beginning so, `times` times in all. */
const logged = (line, times = 1) =>
  waitFor(
    `the backend to log "${line}" ${times} time(s)`,
    () => backend.log().filter((entry) => entry.startsWith(line)).length >= times,
  );

/** Thirty minutes around now, kept inside today. */
function underWay() {
  const now = Date.now();
  const start = new Date(Math.max(now - 10 * 60000, day(0).getTime()));
  const end = new Date(Math.min(now + 20 * 60000, day(1).getTime() - 60000));
  return { start, end };
}

async function tasksOnBackend() {
  const answer = await backend.request('GET', '/tasks/schedules', undefined, account.token);
  assert.equal(answer.status, 200);
  return answer.body;
}

before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  recorder = startUrlRecorder();
  account = await createAccount(backend);
  // A task already on today's list, for taking it off the day.
  const created = await backend.request(
    'POST',
    '/tasks',
    {
      tasks: [
        { title: 'Ligar para o banco', group: 'Pessoal', type: 'standard', estimate: 30, status: 'ToDo' },
      ],
    },
    account.token,
  );
  const [{ id }] = created.body;
  const now = underWay();
  const scheduled = await backend.request(
    'POST',
    '/schedules',
    // Under way now, so that the test does not depend on the hour it runs at.
    { taskId: id, startTime: now.start.toISOString(), endTime: now.end.toISOString() },
    account.token,
  );
  todayTask = { id, scheduleId: scheduled.body.id };
  await start();
  await signIn(planner, account);
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  recorder?.stop();
  rmSync(home, { recursive: true, force: true });
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('the presentation opens after the onboarding and is walked to its end', async () => {
  await input.box(button('Próximo'), { timeoutMs: 30000 });
  // Frames the animation draws per second under the page's security policy.
  const fps = await inMain(`new Promise((resolve) => {
    const player = document.querySelector('[role=dialog]:not([aria-hidden=true])');
    let changed = false;
    const observer = new MutationObserver(() => (changed = true));
    observer.observe(player, { subtree: true, attributes: true, childList: true, characterData: true });
    let frames = 0;
    const started = performance.now();
    const tick = () => {
      if (changed) frames += 1;
      changed = false;
      if (performance.now() - started < 2000) requestAnimationFrame(tick);
      else { observer.disconnect(); resolve(frames / 2); }
    };
    requestAnimationFrame(tick);
  })`);
  console.log(`intro animation: ${fps} frames per second`);
  await shot('intro-first-slide');
  await input.click(button('Próximo'));
  await input.box(button('Entendi'));
  await shot('intro-second-slide');
  await input.click(button('Entendi'));
  await waitFor(
    'the presentation to close',
    async () => !(await inMain(`!!document.querySelector('[role=dialog]:not([aria-hidden=true])')`)),
  );
  assert.equal(await inMain(`localStorage.getItem('intro_carousel_seen_v1:${account.user.id}')`), 'true');
});

test('only the main window tells that the update check failed, until dismissed', async () => {
  await input.box({ text: 'Falha na atualização' });
  await shot('update-failed');
  const banner = await inMain(`document.querySelector('[role=status][aria-live=polite]').innerText`);
  assert.match(banner, /Falha na atualização\n.+/);
  assert.ok(!(await planner.focus.evaluate('document.body.innerText')).includes('Falha na atualização'));
  await input.click('button[aria-label="Dispensar"]');
  await waitFor('the banner to go', async () => !(await pageText()).includes('Falha na atualização'));
});

test('a task typed into the list is created', async () => {
  await input.click(button('Nova tarefa'));
  await input.type('Comprar passagens');
  await input.key('Return');
  await logged('POST /tasks 201');
  await input.box({ text: 'Comprar passagens', exact: false, selector: '[data-testid="task-row"]' });
  assert.ok((await tasksOnBackend()).some((task) => task.title === 'Comprar passagens'));
});

test('"Remover do dia" takes the task off today and keeps it in the backlog', async () => {
  await input.click('button[title="Visualização em lista"]');
  const row = { text: 'Ligar para o banco', exact: false, selector: 'button, span, p, div' };
  await input.hover(row);
  await shot('list-today');
  await input.click('button[aria-label="Remover do dia (volta ao backlog)"]');
  await logged(`DELETE /schedules/${todayTask.scheduleId} 204`);
  assert.ok(!backend.log().some((line) => line.startsWith(`DELETE /tasks/${todayTask.id}`)));
  const kept = (await tasksOnBackend()).find((task) => task.id === todayTask.id);
  assert.equal(kept.schedule, null);
  await input.box({ text: 'Ligar para o banco', selector: '[data-testid="task-row"]', exact: false });
});

test('support opens the mail program and copies the address', async () => {
  await input.click('button[title="Menu"]');
  await input.click('button[title="Falar com o suporte"]');
  await shot('menu-support');
  await input.click('button[title="Abrir no app de e-mail"]');
  const mailto = await recorder.waitForUrl((url) => url.startsWith('mailto:'), 'the support e-mail link');
  assert.equal(mailto, 'mailto:suporte@velunta.app');
  await input.click('button[title="Copiar e-mail"]');
  await input.box({ text: 'Copiado', selector: 'button' });
  const { stdout } = await promisify(execFile)('xclip', ['-o', '-selection', 'clipboard'], {
    env: { ...process.env, ...planner.display.env },
  });
  assert.equal(stdout, 'suporte@velunta.app');
  // The menu button closes the menu again (the header around it would move the window).
  await input.click('button[title="Menu"]');
  await waitFor('the menu to close', async () => !(await inMain(`!!document.querySelector('[role=menu]')`)));
});

test('Google calendars: connect, untick "Feriados", save', async () => {
  await input.click('button[title="Menu"]');
  await input.click('button[title="Conectar Google Agenda"]');
  await shot('google-connect');
  await input.click(button('Conectar Google Agenda'));
  const consent = await recorder.waitForUrl((url) => url.includes('/google/consent'), 'the consent page');
  const state = new URL(consent).searchParams.get('state');
  const decided = await backend.request('POST', '/test/google/consent', {
    state,
    decision: 'approve',
    name: 'Lia Andrade',
    email: 'lia@example.com',
  });
  assert.ok(decided.status < 300, JSON.stringify(decided.body));
  await input.box({ text: 'Feriados', selector: 'label span' }, { timeoutMs: 20000 });
  await shot('google-calendars');
  const ticked = (name) =>
    inMain(`[...document.querySelectorAll('label')].find((l) => l.innerText.includes(${JSON.stringify(name)}))
      .querySelector('input').checked`);
  if (!(await ticked('Pessoal'))) await input.click({ text: 'Pessoal', selector: 'label span' });
  if (!(await ticked('Trabalho'))) await input.click({ text: 'Trabalho', selector: 'label span' });
  if (await ticked('Feriados')) await input.click({ text: 'Feriados', selector: 'label span' });
  await input.click(button('Salvar'));
  await logged('PUT /schedules/google/calendars 2');
  const listed = await backend.request('GET', '/schedules/google/calendars', undefined, account.token);
  assert.deepEqual(Object.fromEntries(listed.body.map((calendar) => [calendar.id, calendar.isSelected])), {
    pessoal: true,
    trabalho: true,
    feriados: false,
  });
  await waitFor('the panel to close', async () => !(await pageText()).includes('Gerenciar agendas'));
});
