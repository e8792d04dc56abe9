// Idle cost: the real shell at rest under a virtual display, the CPU of its whole process tree
// and of the X server over a fixed span, on four screens (the signed-out welcome screen, and
// signed in with a planned day in list mode and in grid mode, and with an empty day), beside a
// bare engine window showing a still page. Each is measured with the compositing the shell
// chooses on this display and with the engine's compositing forced on and off, the bare window
// likewise. Prints the figures and the ratios; a main screen (signed in) over the budget with the
// compositing the shell chooses fails the run (bench/common/budget.mjs).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { cpuBetween, cpuByProgram, treeCpu } from '../../tests/e2e/lib/cpu.mjs';
import { holdToBudget, quick } from '../common/budget.mjs';
import { startProgram } from '../common/measure.mjs';

const [shell, bare, backendUrl, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText);
// What the shell and the page read from the environment, set before their modules load.
process.env.VELUNTA_SHELL = shell;
process.env.VELUNTA_BACKEND_URL = backendUrl;
const { createAccount, signIn } = await import('../../tests/e2e/lib/account.mjs');
const { startBackend } = await import('../../tests/e2e/lib/backend.mjs');
const { inputFor } = await import('../../tests/e2e/lib/input.mjs');
const { startKeyring } = await import('../../tests/e2e/lib/keyring.mjs');
const { startDisplay, waitFor, x } = await import('../../tests/e2e/lib/processes.mjs');
const { launch } = await import('../../tests/e2e/lib/shell.mjs');

const BUDGET_MS = 300;
// Entry animations, first loads and the engine's tidying after them (collecting the loads'
// garbage, returning memory) end within this; what follows is the screen at rest.
const SETTLE_MS = Math.min(10, seconds) * 1000;

const modes = [
  { name: 'as chosen', env: {} },
  { name: 'compositing on', env: { WEBKIT_FORCE_COMPOSITING_MODE: '1' } },
  { name: 'compositing off', env: { WEBKIT_DISABLE_COMPOSITING_MODE: '1' } },
];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A full run takes minutes: say on standard error what is being measured, leaving the table on
// standard output as it is.
const progress = (mode, screen) =>
  console.error(`idle: ${mode.name}, ${screen}: ${(SETTLE_MS / 1000 + seconds).toFixed(0)} s`);

/** CPU of the tree under `pid` and of the display's X server over the measured span, in ms. */
async function measure(pid, display) {
  await pause(SETTLE_MS);
  const tree = treeCpu(pid);
  const server = treeCpu(display.serverPid);
  await pause(seconds * 1000);
  const after = treeCpu(pid);
  return {
    tree: cpuBetween(tree, after),
    programs: cpuByProgram(tree, after),
    x: cpuBetween(server, treeCpu(display.serverPid)),
  };
}

// Nothing under the pointer: a hovered control would be a change on screen.
const parkPointer = (display) => x(display, 'xdotool', ['mousemove', '--sync', '1279', '799']);

async function bareWindow(mode) {
  const folder = mkdtempSync(join(tmpdir(), 'velunta-bench-page-'));
  writeFileSync(
    join(folder, 'index.html'),
    '<!doctype html><html><body style="margin:0;background:#0b0f17;color:#e5e7eb;font:15px sans-serif">' +
      '<h1 style="padding:2rem">Velunta</h1><p style="padding:0 2rem">Uma página parada.</p></body></html>',
  );
  const display = await startDisplay();
  try {
    const program = await startProgram(
      display,
      bare,
      [folder],
      (url) => url.startsWith('bench://'),
      mode.env,
    );
    try {
      await parkPointer(display);
      progress(mode, 'bare window');
      return await measure(program.pid, display);
    } finally {
      await program.stop();
    }
  } finally {
    await display.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

async function withShell(mode, keyring, body) {
  const app = await launch({ env: { ...keyring.env, ...mode.env } });
  try {
    return await body(app);
  } finally {
    await app.stop();
  }
}

async function welcomeScreen(mode, keyring) {
  return withShell(mode, keyring, async (app) => {
    await waitFor('the welcome screen', () =>
      app.main.evaluate(`document.body.innerText.includes('Bem-vindo(a) ao Velunta')`),
    );
    await parkPointer(app.display);
    progress(mode, 'welcome');
    return measure(app.shell.process.pid, app.display);
  });
}

const todayAt = (hour, minute = 0) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate(), hour, minute);
};

/** A dozen tasks today, an hour apart from 08:00, and five in the backlog. */
async function planDay(backend, account) {
  const request = async (method, path, body) => {
    const answer = await backend.request(method, path, body, account.token);
    if (answer.status >= 300) throw new Error(`${method} ${path} answered ${answer.status}`);
    return answer.body;
  };
  const groups = ['Trabalho', 'Casa', 'Saúde'];
  const titles = [
    'Revisar proposta',
    'Reunião de equipe',
    'Responder e-mails',
    'Almoço com a Ana',
    'Escrever relatório',
    'Ligar para o banco',
    'Academia',
    'Comprar pão',
    'Planejar a semana',
    'Ler um capítulo',
    'Regar as plantas',
    'Preparar o jantar',
  ];
  for (const [index, title] of titles.entries()) {
    const [task] = await request('POST', '/tasks', {
      tasks: [{ title, group: groups[index % 3], type: 'standard', estimate: 45, status: 'ToDo' }],
    });
    await request('POST', '/schedules', {
      taskId: task.id,
      startTime: todayAt(8 + index).toISOString(),
      endTime: todayAt(8 + index, 45).toISOString(),
    });
  }
  const backlog = [
    'Trocar a lâmpada',
    'Marcar dentista',
    'Renovar passaporte',
    'Arrumar o armário',
    'Doar roupas',
  ];
  await request('POST', '/tasks', {
    tasks: backlog.map((title, index) => ({
      title,
      group: groups[index % 3],
      type: 'standard',
      estimate: 30,
      status: 'ToDo',
    })),
  });
}

async function plannedDay(mode, keyring, backend) {
  return withShell(mode, keyring, async (app) => {
    const account = await createAccount(backend);
    await planDay(backend, account);
    await signIn(app, account);
    const input = await inputFor(app, 'main');
    // The presentation opens by itself on a new account's first visit.
    await input.click({ text: 'Pular', selector: 'button' }, { timeoutMs: 60000 });
    await waitFor('the day list', () =>
      app.main.evaluate(`document.body.innerText.includes('Preparar o jantar')`),
    );
    await parkPointer(app.display);
    progress(mode, 'list');
    const list = await measure(app.shell.process.pid, app.display);
    await input.click('button[title="Visualização em calendário"]');
    await waitFor('the week grid', () =>
      app.main.evaluate(`document.querySelectorAll('[data-day]').length > 0`),
    );
    await parkPointer(app.display);
    progress(mode, 'grid');
    const grid = await measure(app.shell.process.pid, app.display);
    return { list, grid };
  });
}

/** A new account with nothing planned: the empty day, with its orb. */
async function emptyDay(mode, keyring, backend) {
  return withShell(mode, keyring, async (app) => {
    const account = await createAccount(backend);
    await signIn(app, account);
    const input = await inputFor(app, 'main');
    await input.click({ text: 'Pular', selector: 'button' }, { timeoutMs: 60000 });
    await waitFor('the empty day', () =>
      app.main.evaluate(`document.body.innerText.includes('Dia em branco')`),
    );
    await parkPointer(app.display);
    progress(mode, 'empty day');
    return measure(app.shell.process.pid, app.display);
  });
}

const backend = await startBackend();
const keyring = await startKeyring();
const rows = [];
try {
  // The budget holds the compositing the shell chooses; the forced modes beside it are for
  // reading a full run, so the short run, which only proves the benchmark runs, leaves them out.
  for (const mode of quick ? modes.slice(0, 1) : modes) {
    const baseline = await bareWindow(mode);
    const welcome = await welcomeScreen(mode, keyring);
    const { list, grid } = await plannedDay(mode, keyring, backend);
    const empty = await emptyDay(mode, keyring, backend);
    rows.push({ mode, baseline, screens: { welcome, list, grid, 'empty day': empty } });
  }
} finally {
  await keyring.stop();
  await backend.stop();
}

const ms = (value) => `${Math.round(value)}`.padStart(6);
const ratio = (value, base) => (base > 0 ? `${(value / base).toFixed(1)}x` : 'n/a').padStart(7);
console.log(`CPU at rest over ${seconds} s, in ms (tree = the program and every process it started)`);
console.log('mode             screen        tree  X srv   both   bare both  ratio  budget tree by program');
for (const { mode, baseline, screens } of rows) {
  const bareBoth = baseline.tree + baseline.x;
  console.log(`${mode.name.padEnd(16)} bare window ${ms(baseline.tree)} ${ms(baseline.x)} ${ms(bareBoth)}`);
  for (const [name, figure] of Object.entries(screens)) {
    const both = figure.tree + figure.x;
    const budget = (BUDGET_MS * seconds) / 30;
    const verdict = mode.name === 'as chosen' && name !== 'welcome' ? holdToBudget(both, budget) : '';
    const programs = figure.programs.map(([program, used]) => `${program} ${Math.round(used)}`).join(', ');
    console.log(
      `${mode.name.padEnd(16)} ${name.padEnd(11)} ${ms(figure.tree)} ${ms(figure.x)} ${ms(both)} ${ms(bareBoth).padStart(11)} ${ratio(both, bareBoth)}  ${verdict.padEnd(6)} ${programs}`,
    );
  }
}
console.log(
  `budget: tree and X server together at most ${BUDGET_MS} ms per 30 s (${Math.round((BUDGET_MS * seconds) / 30)} ms here) on each main screen, with the compositing the shell chooses${quick ? '; the short run fails past three times that' : ''}`,
);
