// The day list in the real shell, signed in against the stand-in backend, driven with real
// clicks, typing and a drag: a task typed into tomorrow's afternoon, a second one chained after
// it, the second dragged to the evening, put back into the task list's "Sem data" and dragged
// from there into the evening again, and a backlog task fitted into an empty day with "Encaixar".
// Each step is checked on what the backend stored.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchSignedIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, screenshot } from './lib/input.mjs';
import { waitFor } from './lib/processes.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-daylist-shots-'));

let backend;
let planner;
let input;

// Local days, as the list shows them: tomorrow, and the day after for the empty one.
const dayAt = (offset, hours = 0, minutes = 0) => {
  const day = new Date();
  day.setDate(day.getDate() + offset);
  day.setHours(hours, minutes, 0, 0);
  return day;
};
const isoDate = (day) =>
  `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
const tomorrow = isoDate(dayAt(1));

before(async () => {
  backend = await startBackend();
  planner = await launchSignedIn(backend, {
    dayStartTime: '08:00',
    dayEndTime: '22:00',
  });
  input = await inputFor(planner, 'main');
  // A new account is greeted by the presentation; the user skips it.
  await input.click({ text: 'Pular', selector: 'button' }, { timeoutMs: 30000 });
  await waitFor('the presentation closed', async () =>
    planner.main.evaluate(
      `![...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Pular')`,
    ),
  );
  await screenshot(planner.display, join(shots, 'day-list-start.png'));
});

after(async () => {
  await planner?.stop();
  await backend?.stop();
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

/** The backend's tasks of the account, with their schedules. */
async function storedTasks() {
  const answer = await backend.request('GET', '/tasks/schedules', undefined, planner.account.token);
  assert.equal(answer.status, 200);
  return answer.body;
}

async function scheduleOf(title) {
  return waitFor(`the stored schedule of "${title}"`, async () => {
    const task = (await storedTasks()).find((candidate) => candidate.title === title);
    return task?.schedule ?? null;
  });
}

const times = (schedule) => [new Date(schedule.startDate).getTime(), new Date(schedule.endDate).getTime()];

async function waitForTimes(title, start, end) {
  await waitFor(`"${title}" at ${start.toISOString()}`, async () => {
    const schedule = await scheduleOf(title);
    const [from, to] = times(schedule);
    return from === start.getTime() && to === end.getTime();
  });
}

const row = (title) => ({
  text: title,
  selector: '[data-testid="day-list-row"]',
  exact: false,
});

test("tasks typed into tomorrow's afternoon, chained, and dragged to the evening", async () => {
  // Three days: yesterday, today and tomorrow, each with its periods.
  await input.click('button[title="Número de dias exibidos"]');
  await input.click({ text: '3 dias', selector: 'button' });
  await input.box(`[data-day="${tomorrow}"]`);

  await input.click(`[data-day="${tomorrow}"] button[title="Nova tarefa (Tarde)"]`);
  await input.box('[data-testid="creation-row"] input');
  await input.type('Revisar contrato');
  await input.key('Return');
  await waitForTimes('Revisar contrato', dayAt(1, 12), dayAt(1, 12, 30));
  await input.key('Escape');

  // "+" under the new row opens a row that starts when it ends.
  await input.hover(row('Revisar contrato'));
  await input.click('button[title="Criar tarefa logo após esta"]');
  await input.box('[data-testid="creation-row"] input');
  await input.type('Enviar proposta');
  await input.key('Return');
  await waitForTimes('Enviar proposta', dayAt(1, 12, 30), dayAt(1, 13));
  await input.key('Escape');
  await screenshot(planner.display, join(shots, 'day-list-afternoon.png'));

  // Dragged onto tomorrow's empty evening: it starts when the evening does.
  await input.drag(
    row('Enviar proposta'),
    {
      text: 'Adicionar tarefa',
      selector: `[data-day="${tomorrow}"] section[aria-label="Noite"] button`,
      exact: false,
    },
    { steps: 20, pauseMs: 40 },
  );
  await waitForTimes('Enviar proposta', dayAt(1, 18), dayAt(1, 18, 30));
  await screenshot(planner.display, join(shots, 'day-list-evening.png'));
});

test('a row put back into "Sem data", then dragged from the task list into the evening again', async () => {
  // Into the backlog: the row leaves the list with its schedule, before its drag has ended.
  await input.drag(row('Enviar proposta'), '[data-testid="backlog-drop-zone"]', {
    steps: 20,
    pauseMs: 40,
    restMs: 150,
  });
  await waitFor('"Enviar proposta" back in the backlog', async () => {
    const task = (await storedTasks()).find((candidate) => candidate.title === 'Enviar proposta');
    return task !== undefined && task.schedule === null;
  });
  await input.box({ text: 'Enviar proposta', selector: '[data-testid="task-row"]', exact: false });

  // From the task list onto tomorrow's empty evening: the list takes the drop and schedules it.
  await input.drag(
    { text: 'Enviar proposta', selector: '[data-testid="task-row"]', exact: false },
    {
      text: 'Adicionar tarefa',
      selector: `[data-day="${tomorrow}"] section[aria-label="Noite"] button`,
      exact: false,
    },
    { steps: 20, pauseMs: 40, restMs: 150 },
  );
  await waitForTimes('Enviar proposta', dayAt(1, 18), dayAt(1, 18, 30));
  await input.box(row('Enviar proposta'));
  // Not left dimmed as a row still being dragged.
  const opacity = await planner.main.evaluate(
    `getComputedStyle([...document.querySelectorAll('[data-testid="day-list-row"]')]
      .find((r) => r.textContent.includes('Enviar proposta'))).opacity`,
  );
  assert.equal(opacity, '1');
  await new Promise((resolve) => setTimeout(resolve, 800));
  await screenshot(planner.display, join(shots, 'day-list-back-from-backlog.png'));
});

test('"Encaixar" fits a backlog task into an empty day', async () => {
  // A backlog task typed into the task list (a quick task of 5 minutes).
  await input.click('button[title="Criar nova tarefa"]');
  await input.type('Pagar boleto');
  await input.key('Return');
  await waitFor('the backlog task stored', async () =>
    (await storedTasks()).some((task) => task.title === 'Pagar boleto'),
  );
  await input.key('Escape');

  // One day, two days ahead: nothing is on it.
  await input.click('button[title="Número de dias exibidos"]');
  await input.click({ text: '1 dia', selector: 'button' });
  await input.click('button[title="Próximo dia"]');
  await input.click('button[title="Próximo dia"]');
  await input.box({ text: 'Dia em branco' });
  await input.click({ text: 'Encaixar', selector: 'button' });
  await input.box('[data-testid="fit-countdown-ring"]');
  await screenshot(planner.display, join(shots, 'day-list-encaixar.png'));
  // Another day than today: the window's start, for the task's 5 minutes.
  await waitForTimes('Pagar boleto', dayAt(2, 8), dayAt(2, 8, 5));
  await input.box(row('Pagar boleto'));
  // The screen shows the page's frames a moment after the page has them.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await screenshot(planner.display, join(shots, 'day-list-fitted.png'));
});
