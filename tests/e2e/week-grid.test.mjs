// The week grid in the real shell, signed in against the stand-in backend with a busy day and the
// Google calendars connected, driven with real clicks and drags: every block of today drawn at its
// times in each day count, a backlog task dragged from the task list onto a slot, and a block moved
// an hour later, each checked on what the backend stored.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { approveGoogleConsent, chooseGoogleCalendars } from './lib/google.mjs';
import { inputFor, pixelAt, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { waitFor } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { startUrlRecorder } from './lib/url-recorder.mjs';
import { gatherThroughTheDay, PX_PER_MINUTE } from './lib/week-grid.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-grid-shots-'));

let backend;
let keyring;
let recorder;
let account;
let planner;
let input;

const today = (hour, minute = 0) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate(), hour, minute);
};
const todayColumn = `[data-day="${today(0).toDateString()}"]`;
async function shot(name) {
  // What the page has drawn reaches the screen a frame or two after the page has it.
  await inMain('new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))');
  await new Promise((done) => setTimeout(done, 300));
  await screenshot(planner.display, join(shots, `${name}.png`));
}
const inMain = (script) => planner.main.evaluate(script);
const button = (text) => ({ text, selector: 'button' });

async function request(method, path, body) {
  const answer = await backend.request(method, path, body, account.token);
  assert.ok(answer.status < 300, `${method} ${path} answered ${answer.status}`);
  return answer.body;
}

/**
 * Creates a task, scheduled when given times.
 * @param {string} title
 * @param {{ group?: string, type?: string, estimate?: number, start?: Date, end?: Date, done?: boolean }} [task]
 */
async function createTask(title, { group = 'Trabalho', type = 'standard', estimate, start, end, done } = {}) {
  const [created] = await request('POST', '/tasks', {
    tasks: [{ title, group, type, estimate: estimate ?? null, status: 'ToDo' }],
  });
  if (start) {
    await request('POST', '/schedules', {
      taskId: created.id,
      startTime: start.toISOString(),
      endTime: end.toISOString(),
    });
  }
  if (done) await request('PATCH', `/tasks/${created.id}`, { status: 'Completed' });
}

const storedTask = async (title) =>
  (await request('GET', '/tasks/schedules')).find((task) => task.title === title);

async function waitForSchedule(title, start, end) {
  await waitFor(`"${title}" stored at ${start.toTimeString().slice(0, 5)}`, async () => {
    const schedule = (await storedTask(title))?.schedule;
    return (
      schedule &&
      new Date(schedule.startDate).getTime() === start.getTime() &&
      new Date(schedule.endDate).getTime() === end.getTime()
    );
  });
}

/** Scrolls the grid so that the given hour is at the top of its area. */
const scrollGridTo = (hour) =>
  inMain(`(() => {
    const area = document.querySelector('${todayColumn}').closest('.overflow-y-auto');
    area.scrollTop = ${hour * 60 * PX_PER_MINUTE};
    return area.scrollTop;
  })()`);

/**
 * With the long afternoon block scrolled under the sticky day names, the pixel row just above them
 * shows the header band, not a sliver of the block.
 */
async function dayNamesHideTheBlocksUnderThem() {
  await scrollGridTo(14);
  await shot('grid-block-under-day-names');
  const { x, top } = await inMain(`(() => {
    const block = [...document.querySelectorAll('${todayColumn} [data-event-id]')]
      .find((candidate) => candidate.textContent.includes('Escrever o relatório'));
    const names = block.closest('.isolate').querySelector('.sticky').getBoundingClientRect();
    const box = block.getBoundingClientRect();
    return { x: box.left + box.width / 2, top: names.top };
  })()`);
  const origin = await input.point('html', { at: { x: 0, y: 0 } });
  const at = (y) => ({ x: Math.round(origin.x + x), y: origin.y + y });
  const file = join(shots, 'grid-block-under-day-names.png');
  assert.deepEqual(
    await pixelAt(planner.display, file, at(Math.ceil(top) - 1)),
    await pixelAt(planner.display, file, at(Math.ceil(top) - 6)),
  );
}

before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  recorder = startUrlRecorder();
  planner = await launch({ env: { ...keyring.env, ...recorder.env } });
  account = await createAccount(backend);
  // A busy today: three overlapping blocks, a 5-minute quick task, a 15-minute one, a long one,
  // a completed one and a free-standing event; and a backlog task to drag in.
  await createTask('Revisar proposta comercial', { start: today(9), end: today(10), estimate: 60 });
  await createTask('Reunião de equipe', { start: today(9), end: today(11), estimate: 120 });
  await createTask('Responder e-mails', { group: 'Casa', start: today(10), end: today(11), estimate: 60 });
  await createTask('Café', { group: 'Casa', type: 'quick', start: today(8), end: today(8, 5), estimate: 5 });
  await createTask('Alongar', { group: 'Casa', start: today(12), end: today(12, 15), estimate: 15 });
  await createTask('Escrever o relatório trimestral', {
    start: today(13),
    end: today(16, 30),
    estimate: 210,
  });
  await createTask('Pagar contas', {
    group: 'Casa',
    start: today(17),
    end: today(17, 45),
    estimate: 45,
    done: true,
  });
  await request('POST', '/schedules', {
    title: 'Dentista',
    type: 'Saúde',
    startTime: today(18).toISOString(),
    endTime: today(19).toISOString(),
  });
  await createTask('Ligar para o banco', { group: 'Casa', estimate: 45 });
  // Signed in once the day is on the backend, so the page loads all of it.
  await signIn(planner, account);
  input = await inputFor(planner, 'main');
  await input.click(button('Pular'), { timeoutMs: 30000 });
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  recorder?.stop();
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

test('Google calendars connected from the menu', async () => {
  await input.click('button[title="Menu"]');
  await input.click('button[title="Conectar Google Agenda"]');
  await input.click(button('Conectar Google Agenda'));
  await approveGoogleConsent(recorder, backend);
  await chooseGoogleCalendars(input, planner.main, { Pessoal: true, Trabalho: true, Feriados: false });
  await input.click(button('Salvar'));
  await waitFor(
    'the panel to close',
    async () => !(await inMain('document.body.innerText')).includes('Gerenciar agendas'),
  );
  await input.click('button[title="Visualização em calendário"]');
});

/** Today's blocks with their boxes in the column. */
const todaysBlocks = () =>
  gatherThroughTheDay(
    inMain,
    `(() => {
      const column = document.querySelector('${todayColumn}').getBoundingClientRect();
      return [...document.querySelectorAll('${todayColumn} [data-event-id]')].map((block) => {
        const box = block.getBoundingClientRect();
        return { id: block.dataset.eventId, top: box.top - column.top, height: box.height,
          left: box.left - column.left, right: box.right - column.left, size: block.dataset.blockSize };
      });
    })()`,
  );

test("today's blocks sit at their times with 7, 5, 3 and 1 days", async () => {
  const google = await request(
    'GET',
    `/schedules/google?startDate=${today(0).toISOString()}&endDate=${today(24).toISOString()}`,
  );
  const tasks = (await request('GET', '/tasks/schedules')).filter((task) => task.schedule);
  const free = (await request('GET', '/schedules')).filter((schedule) => !schedule.taskId);
  const expected = new Map([
    ...tasks.map((task) => [task.id, { ...task.schedule, quick: task.type === 'quick' }]),
    ...free.map((schedule) => [schedule.id, schedule]),
    ...google.map((event) => [event.id, event]),
  ]);
  for (const days of [7, 5, 3, 1]) {
    await input.click('button[title="Número de dias exibidos"]');
    await input.click({ text: days === 1 ? '1 dia' : `${days} dias`, selector: '[role="menu"] button' });
    await waitFor(
      `${days} day columns`,
      async () => (await inMain(`document.querySelectorAll('[data-day]').length`)) === days,
    );
    await scrollGridTo(7.5);
    await shot(`grid-${days}-days-morning`);
    await scrollGridTo(12.5);
    await shot(`grid-${days}-days-afternoon`);
    if (days === 7) await dayNamesHideTheBlocksUnderThem();
    const drawn = await todaysBlocks();
    assert.equal(drawn.length, 8 + google.length, JSON.stringify(drawn));
    for (const block of drawn) {
      const event = expected.get(block.id);
      assert.ok(event, `a block for ${block.id}`);
      const start = new Date(event.startDate);
      const minutes = (new Date(event.endDate).getTime() - start.getTime()) / 60000;
      const startMinute = start.getHours() * 60 + start.getMinutes();
      const computed = Math.max(12, minutes * PX_PER_MINUTE);
      // A compact block leaves 2 px below it, and no block is drawn under 14 px.
      const height = Math.max(14, block.size === 'compact' ? computed - 2 : computed);
      assert.ok(
        Math.abs(block.top - startMinute * PX_PER_MINUTE) < 1,
        `${block.id} top ${block.top} (${days} days)`,
      );
      assert.ok(Math.abs(block.height - height) < 1, `${block.id} height ${block.height} (${days} days)`);
    }
    // Blocks that share a time share the column: none covers another.
    for (const a of drawn) {
      for (const b of drawn) {
        const sameTime = a !== b && a.top < b.top + b.height && b.top < a.top + a.height;
        if (sameTime) assert.ok(a.right <= b.left + 0.5 || b.right <= a.left + 0.5, `${a.id} over ${b.id}`);
      }
    }
  }
});

// An overlay indicator would take no width; it is redrawn at each pointer move, and a page drawn
// without compositing then repaints everything between the two scrollbars at each step of a drag.
test('the grid and the task list keep scrollbars of their own width, not overlay indicators', async () => {
  const widths = await inMain(`(() => {
    const grid = document.querySelector('${todayColumn}').closest('.overflow-y-auto');
    const list = document.querySelector('[data-testid="backlog-drop-zone"]').closest('.overflow-y-auto');
    return [grid, list].map((area) => ({ scrolls: area.scrollHeight > area.clientHeight, bar: area.offsetWidth - area.clientWidth }));
  })()`);
  for (const [name, area] of [
    ['grid', widths[0]],
    ['task list', widths[1]],
  ]) {
    if (area.scrolls) assert.ok(area.bar > 0, `the ${name}'s scrollbar takes ${area.bar} px`);
  }
  assert.ok(widths[0].scrolls, 'the grid scrolls');
});

test('a backlog task dragged onto a slot is scheduled there, and a block moved 72 px goes an hour later', async () => {
  await scrollGridTo(16);
  await input.drag(
    { text: 'Ligar para o banco', selector: '[data-testid="task-row"]', exact: false },
    todayColumn,
    { steps: 20, pauseMs: 40, restMs: 300, toOptions: { at: { x: 40, y: 19 * 60 * PX_PER_MINUTE + 4 } } },
  );
  await waitForSchedule('Ligar para o banco', today(19), today(19, 45));
  await shot('grid-dropped');

  await scrollGridTo(11);
  const alongar = (await storedTask('Alongar')).id;
  const blockTop = () =>
    inMain(`document.querySelector('[data-event-id="${alongar}"]').getBoundingClientRect().top`);
  const before = await blockTop();
  // An hour of the grid's own scale: the block stays under the pointer.
  const { start, end } = await input.drag(
    `[data-event-id="${alongar}"]`,
    { dx: 0, dy: 60 * PX_PER_MINUTE },
    { steps: 8 },
  );
  await waitForSchedule('Alongar', today(13), today(13, 15));
  assert.equal(end.y - start.y, 72);
  assert.ok(Math.abs((await blockTop()) - before - 72) < 1, 'the block went as far as the pointer');
  await input.key('Escape');
  await shot('grid-moved');
});
