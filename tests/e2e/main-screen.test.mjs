// The main screen in the real shell, against the stand-in backend, walked the way a user walks it:
// the presentation after the onboarding, the failed update check, a task typed into the list and
// dragged onto the week grid, started and completed from its block, a task taken off today's list,
// the support contacts, the Google calendars, the preferences after a restart (with the main
// script module alone loaded), and signing out and in again.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { mainWebProcess } from './lib/engine-processes.mjs';
import { approveGoogleConsent, chooseGoogleCalendars } from './lib/google.mjs';
import { coloursIn, inputFor, pointerAt, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { startUrlRecorder } from './lib/url-recorder.mjs';
import { gatherThroughTheDay } from './lib/week-grid.mjs';
import { findWindow, windowState } from './lib/windows.mjs';
import { chooseDayCount as chooseDayCountWith, chooseView as chooseViewWith } from './lib/header.mjs';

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

const inMain = (script) => planner.main.evaluate(script);
/** The screen once the page has painted its last change (the display shows frames late). */
async function shot(name) {
  await inMain(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 300))))',
  );
  return screenshot(planner.display, join(shots, `${name}.png`));
}
const chooseView = (title) => chooseViewWith(input, title);

/** The ids of the Google blocks of the shown week; the grid is left at the day's top. */
const googleBlocksOfTheWeek = async () =>
  (
    await gatherThroughTheDay(
      inMain,
      `[...document.querySelectorAll('[data-event-id^="google-"]')].map((block) => ({ id: block.dataset.eventId }))`,
    )
  ).map((block) => block.id);
const chooseDayCount = (label) => chooseDayCountWith(input, label);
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

/** The main page's local storage as the web engine has committed it to its database files. */
async function storedLocally() {
  const files = readdirSync(join(home, 'data'), { recursive: true })
    .map(String)
    // Only the databases: not their journals.
    .filter((name) => /localstorage|\.sqlite3?$/i.test(name) && !/-(wal|shm|journal)$/.test(name));
  const stored = {};
  for (const file of files) {
    const rows = await promisify(execFile)('sqlite3', [
      '-readonly',
      join(home, 'data', file),
      'SELECT key, hex(value) FROM ItemTable',
    ]).then(
      ({ stdout }) => stdout.trim().split('\n').filter(Boolean),
      (error) => {
        // A database of another kind has no ItemTable and is passed over; a missing tool is not.
        if (error.code === 'ENOENT')
          throw new Error('sqlite3 is needed to read the stored pages (scripts/setup installs it)');
        return [];
      },
    );
    for (const row of rows) {
      const [key, hex] = row.split('|');
      stored[key] = Buffer.from(hex, 'hex').toString('utf16le');
    }
  }
  return stored;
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
        {
          title: 'Ligar para o banco',
          group: 'Pessoal',
          type: 'standard',
          estimate: 30,
          status: 'ToDo',
        },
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
    {
      taskId: id,
      startTime: now.start.toISOString(),
      endTime: now.end.toISOString(),
    },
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
  await input.box({
    text: 'Comprar passagens',
    exact: false,
    selector: '[data-testid="task-row"]',
  });
  assert.ok((await tasksOnBackend()).some((task) => task.title === 'Comprar passagens'));
});

test('the task dragged onto tomorrow 10:00 in the week grid is scheduled there', async () => {
  await chooseView('Visualização em calendário');
  const tomorrow = day(1);
  // The week grid starts on Sunday: a Saturday's tomorrow is in the next week.
  if (tomorrow.getDay() === 0) await input.click('button[title="Próxima semana"]');
  // The 10:00 slot, scrolled to the middle of the grid, clear of the sticky day names that cover
  // the top of the scrolled area; its upper half is 10:00 sharp.
  const slot = `[data-day="${tomorrow.toDateString()}"] > div:nth-child(21)`;
  await input.box(slot, { scroll: false });
  await inMain(`document.querySelector('${slot}').scrollIntoView({ block: 'center' })`);
  // Pressed on the title's text, which a drag must not select.
  const row = {
    text: 'Comprar passagens',
    selector: '[data-testid="task-row"] *',
  };
  const posted = backend.log().filter((line) => line.startsWith('POST /schedules 201')).length;
  const preview = `[data-day="${tomorrow.toDateString()}"] [data-testid="drop-preview"]`;
  await input.drag(row, slot, {
    steps: 20,
    pauseMs: 40,
    toOptions: { at: { x: 40, y: 8 } },
    // Released once the grid shows where the task would land.
    beforeRelease: async ({ nudge }) => {
      await waitFor('the drop preview at 10:00', async () => {
        const shown = await inMain(`document.querySelector('${preview}')?.textContent ?? ''`);
        if (shown.startsWith('10:00')) return true;
        await nudge();
        return false;
      });
      // Nothing of the engine's own follows the pointer: on this display, with no compositing
      // manager, the toolkit draws a drag image as an opaque light square (its theme's #F6F5F4).
      const file = await shot('grid-drag-over');
      const pointer = await pointerAt(planner.display);
      const around = {
        x: pointer.x - 32,
        y: pointer.y - 32,
        width: 64,
        height: 64,
      };
      assert.ok(!(await coloursIn(planner.display, file, around)).includes('F6F5F4'));
    },
  });
  await logged('POST /schedules 201', posted + 1);
  assert.equal(await inMain('String(getSelection())'), '');
  const placed = (await tasksOnBackend()).find((task) => task.title === 'Comprar passagens');
  assert.equal(new Date(placed.schedule.startDate).getTime(), day(1, 10).getTime());
  // A quick task: its five minutes.
  assert.equal(new Date(placed.schedule.endDate).getTime(), day(1, 10, 5).getTime());
  await input.box(`[data-event-id="${placed.id}"]`);
  await shot('grid-after-drop');
});

test("the grid's block starts the focus window, where the task is completed", async () => {
  const placed = (await tasksOnBackend()).find((task) => task.title === 'Comprar passagens');
  await input.click(`[data-event-id="${placed.id}"]`);
  await input.click('button[title="Iniciar tarefa (abre a janela do timer)"]');
  const focusId = await findWindow(planner.display, 'Tarefa Ativa');
  await waitFor(
    'the focus window to map',
    async () => (await windowState(planner.display, focusId)).viewable,
  );
  const focus = await inputFor(planner, 'focus');
  const card = await windowState(planner.display, focusId);
  // The pointer over the card unfolds its buttons, and the window grows to hold them.
  await focus.hover({ selector: 'h1', text: 'Comprar passagens' });
  await waitFor(
    'the focus window to grow with its buttons',
    async () => (await windowState(planner.display, focusId)).height > card.height,
  );
  await shot('focus-started-from-grid');
  const patched = backend.log().filter((line) => line.startsWith(`PATCH /tasks/${placed.id} 200`)).length;
  await focus.click('button[aria-label="Concluir tarefa"]');
  await logged(`PATCH /tasks/${placed.id} 200`, patched + 1);
  await waitFor(
    'the completed task on the backend',
    async () => (await tasksOnBackend()).find((task) => task.id === placed.id)?.status === 'Completed',
  );
  // The main window hears of it: the block shows the task done, its title struck through.
  await input.box(`[data-event-id="${placed.id}"] .line-through`);
  await shot('grid-completed');
  if (day(1).getDay() === 0) await input.click('button[title="Voltar para hoje"]');
});

test('"Remover do dia" takes the task off today and keeps it in the backlog', async () => {
  await chooseView('Visualização em lista');
  const row = {
    text: 'Ligar para o banco',
    exact: false,
    selector: 'button, span, p, div',
  };
  await input.hover(row);
  await shot('list-today');
  await input.click('button[aria-label="Remover do dia (volta ao backlog)"]');
  await logged(`DELETE /schedules/${todayTask.scheduleId} 204`);
  assert.ok(!backend.log().some((line) => line.startsWith(`DELETE /tasks/${todayTask.id}`)));
  const kept = (await tasksOnBackend()).find((task) => task.id === todayTask.id);
  assert.equal(kept.schedule, null);
  await input.box({
    text: 'Ligar para o banco',
    selector: '[data-testid="task-row"]',
    exact: false,
  });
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
  await approveGoogleConsent(recorder, backend);
  await input.box({ text: 'Feriados', selector: 'label span' }, { timeoutMs: 20000 });
  await shot('google-calendars');
  await chooseGoogleCalendars(input, planner.main, {
    Pessoal: true,
    Trabalho: true,
    Feriados: false,
  });
  await input.click(button('Salvar'));
  await logged('PUT /schedules/google/calendars 2');
  const listed = await backend.request('GET', '/schedules/google/calendars', undefined, account.token);
  assert.deepEqual(Object.fromEntries(listed.body.map((calendar) => [calendar.id, calendar.isSelected])), {
    pessoal: true,
    trabalho: true,
    feriados: false,
  });
  await waitFor('the panel to close', async () => !(await pageText()).includes('Gerenciar agendas'));

  // The week grid shows the events of the two chosen calendars and none of "Feriados".
  await chooseView('Visualização em calendário');
  const calendarsShown = async () =>
    [...new Set((await googleBlocksOfTheWeek()).map((id) => id.split('-')[1]))].sort().join(',');
  await waitFor(
    'the chosen calendars in the grid',
    async () => (await calendarsShown()) === 'pessoal,trabalho',
  );
  await shot('grid-google-events');
  // What the backend holds for the shown week, once the refresh after saving has answered.
  const first = day(-day(0).getDay());
  const shown = await backend.request(
    'GET',
    `/schedules/google?startDate=${first.toISOString()}&endDate=${new Date(first.getTime() + 7 * 86400000 - 1).toISOString()}`,
    undefined,
    account.token,
  );
  const drawn = (await googleBlocksOfTheWeek()).sort();
  assert.deepEqual(drawn, shown.body.map((event) => event.id).sort());
});

test('closing the main window ends the program, and the view, both day counts and the seen presentation are there at the next start', async () => {
  await chooseDayCount('5 dias');
  await chooseView('Visualização em lista');
  await chooseDayCount('3 dias');
  await chooseView('Visualização em calendário');
  // The main window closed right after the last change, the way a user closes it, through the
  // window manager: the program ends, the focus window with it, and only once the web engine has
  // written the page's local storage to disk.
  console.log(`the program ended ${await planner.closeMainWindow()} ms after the close`);
  assert.equal(planner.shell.process.exitCode, 0, planner.shell.output());
  const stored = await storedLocally();
  assert.deepEqual(
    [stored.calendar_view_mode, stored.grid_day_count, stored.day_list_count],
    ['grid', '5', '3'],
  );
  await planner.stop();
  await start();
  await input.box('button[title="Visualização em calendário"][aria-pressed="true"]', { timeoutMs: 30000 });
  await input.box({
    text: '5 dias',
    selector: 'button[title="Número de dias exibidos"]',
  });
  // The grid opens on the current time, as entering it does.
  await waitFor('the now line in view after the restart', () =>
    inMain(`(() => {
      const line = document.querySelector('[data-current-time-line]')?.getBoundingClientRect();
      const area = document.querySelector('[data-day]')?.closest('.overflow-y-auto')?.getBoundingClientRect();
      return Boolean(line && area && line.top >= area.top && line.bottom <= area.bottom);
    })()`),
  );
  await shot('after-restart-grid');
  await chooseView('Visualização em lista');
  await input.box({
    text: '3 dias',
    selector: 'button[title="Número de dias exibidos"]',
  });
  await shot('after-restart');
  assert.equal(await inMain(`!!document.querySelector('[role=dialog]:not([aria-hidden=true])')`), false);
  // With the onboarding done and the presentation seen, the page has loaded its main module alone.
  const main = await inMain(`new URL(document.querySelector('script[type=module]').src).pathname`);
  const files = await planner.main.parsedScriptFiles();
  assert.deepEqual(
    files.map((file) => new URL(file).pathname).filter((path) => path.endsWith('.js')),
    [main],
  );
});

test('signing out from the menu ends in a fresh page, in an engine process of its own, that greets and signs in again', async () => {
  const plannerProcess = await mainWebProcess(planner);
  await input.click('button[title="Menu"]');
  await input.click({ selector: '[role=menuitem]', text: 'Sair' });
  await planner.followRenewedMain();
  await input.box({ text: 'Bem-vindo(a) ao Velunta', selector: 'h1' }, { timeoutMs: 30000 });
  await shot('signed-out-welcome');
  // The page that held the planner went with its process: nothing of the user stays in memory.
  await waitFor("the planner page's process to end", () => !existsSync(`/proc/${plannerProcess}`));
  assert.notEqual(await mainWebProcess(planner), plannerProcess);
  assert.equal(await inMain(`document.querySelectorAll('[data-testid="task-row"]').length`), 0);
  // The focus window heard of it and reads the same empty session.
  assert.equal(await planner.focus.evaluate(`window.__velunta.invoke('get_auth_data')`), null);

  // Typed into the new page: the pointer and the keys reach it, not the one it replaced.
  await waitFor('"Começar" to be pressable', () =>
    inMain(
      `[...document.querySelectorAll('button')].some((b) => b.textContent === 'Começar' && !b.disabled)`,
    ),
  );
  await input.click(button('Começar'));
  await input.click('input[type=email]');
  await input.type(account.email);
  await input.click('input[placeholder="senha"]');
  await input.type(account.password);
  await input.click('form button[type=submit]');
  await input.box(
    {
      text: 'Ligar para o banco',
      selector: '[data-testid="task-row"]',
      exact: false,
    },
    { timeoutMs: 30000 },
  );
  await shot('signed-in-again');
});
