// The focus timer in the real shell, signed in against the stand-in backend: a task started from
// the main page counts down in the focus window, which stays as tall as its card; a real click on
// "Concluir tarefa" stores the status before the main page hears of it, and with nothing else
// today the window hides. A countdown that runs out notifies the desktop, with the task's title as
// plain text; a task left in the hidden window goes when its user signs out.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { createAccount, createScheduledTask, showSecondsWithoutIntro, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, pixelAt, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { startNotificationDaemon } from './lib/notifications.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { findWindow, windowState } from './lib/windows.mjs';

const MINUTE = 60_000;
const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-focus-shots-'));

let backend;
let keyring;
let planner;
let account;
let notifications;
let focusId;
let focusInput;
let task;

// The task is in the backend before the planner signs in, so the main screen lists it at once.
before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  planner = await launch({ env: keyring.env });
  notifications = await startNotificationDaemon(keyring.address, planner.display, shots);
  focusId = await findWindow(planner.display, 'Tarefa Ativa');
  account = await createAccount(backend);
  const now = Date.now();
  task = await createScheduledTask(
    backend,
    account,
    'Revisar a proposta do cliente',
    now - 10 * MINUTE,
    now + 20 * MINUTE,
  );
  await showSecondsWithoutIntro(planner, account);
  await signIn(planner, account);
});

after(async () => {
  await notifications?.stop();
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

const showFocusWindow = () =>
  planner.main.evaluate(
    `window.__velunta.invoke('open_task_window', { taskData: { title: '', time_remaining: 0, progress: 0, event_type: '' } })`,
  );

/** A record written from the main page, and the change told to both windows. */
function writeFromMainPage(record) {
  return planner.main.evaluate(`(async () => {
    localStorage.setItem('activeTaskData', ${JSON.stringify(JSON.stringify(record))});
    await window.__velunta.emit('active-task-changed', {});
  })()`);
}

function blockRecord({ id, title, start, end }, now) {
  const left = Math.max(0, Math.ceil((end - now) / MINUTE));
  return {
    id,
    title,
    time_remaining: left,
    progress: 0,
    event_type: 'Trabalho',
    category_id: null,
    category_color: null,
    start_time: new Date(now).toISOString(),
    end_time: new Date(end).toISOString(),
    total_duration: Math.ceil((end - start) / MINUTE),
    paused: false,
    remaining_ms: left * MINUTE,
    status: 'ToDo',
  };
}

const focusState = () => windowState(planner.display, focusId);
const cardHeight = () =>
  planner.focus.evaluate(
    `Math.ceil(document.querySelector('[data-task-window] > div').getBoundingClientRect().height)`,
  );
const timerText = () =>
  planner.focus.evaluate(`document.querySelector('[data-testid="timer-text"]')?.textContent ?? null`);
const seconds = (text) => {
  const [m, s] = text.split(':').map(Number);
  return m * 60 + s;
};

async function windowFitsCard() {
  return waitFor('the focus window as tall as its card', async () => {
    const [state, height] = await Promise.all([focusState(), cardHeight()]);
    return state.viewable && state.width === 260 && Math.abs(state.height - height) < 2 ? state : null;
  });
}

/** The screen once the focus window has painted its last change. */
async function focusShot(name) {
  await planner.focus.evaluate(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 300))))',
  );
  await screenshot(planner.display, join(shots, name));
}

test('a task started from the main page counts down in the focus window, fitted to its card', async () => {
  // The play button of the task's row in the day list.
  const mainInput = await inputFor(planner, 'main');
  await mainInput.hover({ text: task.title });
  await mainInput.click('button[aria-label="Iniciar tarefa"]');

  await waitFor('the focus window mapped', async () => (await focusState()).viewable);
  await waitFor('the task title on the card', () =>
    planner.focus.evaluate(`document.querySelector('h1')?.textContent === ${JSON.stringify(task.title)}`),
  );
  const first = await waitFor('the countdown', timerText);
  assert.match(first, /^(19|20):\d\d$/);
  const later = await waitFor('the countdown to fall', async () => {
    const text = await timerText();
    return text && seconds(text) <= seconds(first) - 2 ? text : null;
  });
  assert.ok(seconds(later) < seconds(first), `${first} then ${later}`);

  const fitted = await windowFitsCard();
  await focusShot('focus-timer.png');
  // The card is one even colour: the corner of the ring's box, redrawn every second, matches the
  // card beside it.
  focusInput = await inputFor(planner, 'focus');
  const ringCorner = await focusInput.point('svg', { at: { x: 4, y: 4 } });
  const beside = await focusInput.point('svg', { at: { x: -8, y: 4 } });
  const shot = join(shots, 'focus-timer.png');
  assert.deepEqual(
    await pixelAt(planner.display, shot, ringCorner),
    await pixelAt(planner.display, shot, beside),
  );

  // The pointer over the card unfolds the buttons; the window grows with it.
  await focusInput.hover({ selector: 'h1', text: task.title });
  const grown = await waitFor('the window to grow with the buttons', async () => {
    const state = await focusState();
    return state.height >= fitted.height + 30 ? state : null;
  });
  await windowFitsCard();
  assert.equal(grown.width, 260);
  await focusShot('focus-controls.png');
});

test('a real click on "Concluir tarefa" stores the status before the main page hears of it', async () => {
  await planner.main.evaluate(`(async () => {
    window.__heard = [];
    for (const name of ['task-completed', 'task-status-changed']) {
      await window.__velunta.listen(name, (payload) => window.__heard.push({ name, payload }));
    }
  })()`);
  const mark = backend.log().length;
  const patchLine = `PATCH /tasks/${task.id} 200`;
  await focusInput.click('button[aria-label="Concluir tarefa"]');

  const heard = await waitFor('the main page to hear both events', async () => {
    const events = await planner.main.evaluate('window.__heard');
    if (events.length === 0) return null;
    // Whenever the first event is heard, the status is already stored.
    assert.ok(backend.log().slice(mark).includes(patchLine), backend.log().slice(mark).join('\n'));
    return events.length >= 2 ? events : null;
  });
  assert.deepEqual(
    heard.map(({ name, payload }) => [name, payload.taskId, payload.status]),
    [
      ['task-completed', task.id, 'Completed'],
      ['task-status-changed', task.id, 'Completed'],
    ],
  );

  const stored = await backend.request('GET', '/tasks/schedules', undefined, account.token);
  const completed = stored.body.find((candidate) => candidate.id === task.id);
  assert.equal(completed.status, 'Completed');
  assert.ok(completed.conclusionDate, 'the conclusion date is set');

  // Nothing else is scheduled today: the window hides.
  await waitFor('the focus window hidden', async () => !(await focusState()).viewable);
  const record = JSON.parse(await planner.focus.evaluate(`localStorage.getItem('activeTaskData')`));
  // The status only: while the task's block runs on, the main window's sync shows the block's
  // progress in the record.
  assert.equal(record.status, 'Completed');
});

test('a countdown that runs out brings "Tempo esgotado" to the desktop', async () => {
  // Shown first, so that the page reads the record while the countdown still runs.
  await showFocusWindow();
  await waitFor('the focus window mapped', async () => (await focusState()).viewable);
  const now = Date.now();
  const ending = {
    ...blockRecord({ id: 'alongar', title: 'Alongar', start: now, end: now + 3_000 }, now),
    time_remaining: 1,
  };
  await writeFromMainPage(ending);
  const notice = await waitFor(
    'the timer-ended notification',
    () => notifications.received().find((call) => call.summary === 'Tempo esgotado'),
    15_000,
  );
  assert.equal(notice.body, 'Alongar');
  await waitFor('the time-up view', () =>
    planner.focus.evaluate(`document.body.textContent.includes('tempo esgotado')`),
  );
  await windowFitsCard();
  await focusShot('focus-time-up.png');
});

test('a title with markup reaches the desktop as plain text in the body', async () => {
  // No quotes: the bus monitor's printout would not tell them from its own.
  const title = '<a href=https://example.com/x>clique aqui</a> & <img src=file:///tmp/x.png/>';
  const before = notifications.received().length;
  const now = Date.now();
  await writeFromMainPage({
    ...blockRecord({ id: 'marcado', title, start: now, end: now + 3_000 }, now),
    time_remaining: 1,
  });
  const notice = await waitFor(
    'the timer-ended notification of the marked-up title',
    () =>
      notifications
        .received()
        .slice(before)
        .find((call) => call.summary === 'Tempo esgotado'),
    15_000,
  );
  assert.equal(
    notice.body,
    '&lt;a href=https://example.com/x&gt;clique aqui&lt;/a&gt; &amp; &lt;img src=file:///tmp/x.png/&gt;',
  );
});

test('a task left in the hidden focus window goes with the user who signs out, and never times out', async () => {
  await showFocusWindow();
  await waitFor('the focus window mapped', async () => (await focusState()).viewable);
  const now = Date.now();
  const end = now + 25_000;
  await writeFromMainPage({
    ...blockRecord({ id: 'ler-contrato', title: 'Ler o contrato', start: now, end }, now),
    time_remaining: 1,
  });
  await waitFor('the task on the card', () =>
    planner.focus.evaluate(`document.querySelector('h1')?.textContent === 'Ler o contrato'`),
  );
  // Closed with its own "×": hidden, its page still there.
  await focusInput.hover({ selector: 'h1', text: 'Ler o contrato' });
  await focusInput.click('button[title="Fechar"]');
  await waitFor('the focus window hidden', async () => !(await focusState()).viewable);

  const mainInput = await inputFor(planner, 'main');
  // The focus window had the input focus: the first click may only bring the main window back.
  const menuOpen = () => planner.main.evaluate(`!!document.querySelector('[role=menu]')`);
  await mainInput.click('button[title="Menu"]');
  await waitFor('the menu', menuOpen, 1_500).catch(() => mainInput.click('button[title="Menu"]'));
  await waitFor('the menu', menuOpen);
  await mainInput.click({ selector: '[role=menuitem]', text: 'Sair' });
  // The card empties as the focus window hears of the sign-out, before its copy of the storage
  // may have heard that the record went.
  await waitFor('the card emptied', () =>
    planner.focus.evaluate(
      `document.body.textContent.includes('sem tarefa ativa') && !document.body.textContent.includes('Ler o contrato')`,
    ),
  );
  assert.ok(Date.now() < end - 2_000, 'signed out before the task would have ended');
  await planner.followRenewedMain();
  assert.equal(await planner.main.evaluate(`localStorage.getItem('activeTaskData')`), null);
  // Past the old task's end, the desktop has heard nothing of it.
  await new Promise((resolve) => setTimeout(resolve, end - Date.now() + 3_000));
  assert.deepEqual(
    notifications.received().filter((call) => call.body === 'Ler o contrato'),
    [],
  );
});
