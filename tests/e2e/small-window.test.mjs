// The planner in a window smaller than the screen: the user un-maximizes it and makes it 800 × 600,
// then 1024 × 700. At each size the main screen in the day list and the week grid, and the
// settings dialog, are looked at the way a user scrolls them: nothing lies beyond the window,
// nothing scrolls sideways, no text is cut that has room, every row and block can be scrolled
// clear of the floating composer, and the dialog's buttons are in view.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { createAccount, signIn } from './lib/account.mjs';
import { startBackend } from './lib/backend.mjs';
import { inputFor, mainWindowTitle, screenshot } from './lib/input.mjs';
import { startKeyring } from './lib/keyring.mjs';
import { layoutFaults } from './lib/layout.mjs';
import { waitFor, x } from './lib/processes.mjs';
import { launch } from './lib/shell.mjs';
import { findWindow } from './lib/windows.mjs';
import { chooseDayCount as chooseDayCountWith, chooseView as chooseViewWith } from './lib/header.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-small-shots-'));
const home = mkdtempSync(join(tmpdir(), 'velunta-small-home-'));

let backend;
let keyring;
let planner;
let input;

// A full day: a task every two hours from 08:00 to 22:00, the last one at the foot of the grid.
const titles = [
  'Planejar a semana',
  'Revisar o relatório trimestral',
  'Responder e-mails',
  'Almoço com a equipe',
  'Ligar para o banco',
  'Estudar inglês',
  'Preparar a apresentação de amanhã',
  'Ler antes de dormir',
];
const today = (hours) => {
  const day = new Date();
  day.setHours(hours, 0, 0, 0);
  return day;
};

before(async () => {
  backend = await startBackend();
  keyring = await startKeyring();
  planner = await launch({
    env: {
      ...keyring.env,
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
    },
  });
  const account = await createAccount(backend, {
    dayStartTime: '07:00',
    dayEndTime: '23:30',
  });
  const created = await backend.request(
    'POST',
    '/tasks',
    {
      tasks: [...titles, 'Comprar presente', 'Marcar dentista'].map((title) => ({
        title,
        group: 'Trabalho',
        type: 'standard',
        estimate: 60,
        status: 'ToDo',
      })),
    },
    account.token,
  );
  assert.equal(created.status, 201, JSON.stringify(created.body));
  for (const [index, task] of created.body.slice(0, titles.length).entries()) {
    const scheduled = await backend.request(
      'POST',
      '/schedules',
      {
        taskId: task.id,
        startTime: today(8 + index * 2).toISOString(),
        endTime: today(9 + index * 2).toISOString(),
      },
      account.token,
    );
    assert.ok(scheduled.status < 300, JSON.stringify(scheduled.body));
  }
  await signIn(planner, account);
  input = await inputFor(planner, 'main');
  // A new account is greeted by the presentation; the user skips it.
  await input.click({ text: 'Pular', selector: 'button' }, { timeoutMs: 60000 });
  await waitFor('the presentation closed and the day drawn', () =>
    planner.main.evaluate(
      `![...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Pular') &&
        document.body.innerText.includes('Ler antes de dormir')`,
    ),
  );
  // The test build's update check fails (its release host is a closed port), and the banner that
  // says so sits above every dialog: the user puts it away before working the small window.
  await input.click('button[aria-label="Dispensar"]', { timeoutMs: 60000 });
  await waitFor(
    'the update banner gone',
    async () => !(await inMain('document.body.innerText')).includes('Falha na atualização'),
  );
});

after(async () => {
  await planner?.stop();
  await keyring?.stop();
  await backend?.stop();
  rmSync(home, { recursive: true, force: true });
  if (!process.env.VELUNTA_E2E_SHOTS) rmSync(shots, { recursive: true, force: true });
});

const inMain = (script) => planner.main.evaluate(script);

/** Un-maximizes the main window and gives it this size, as a user does with the window manager. */
async function resize(width, height) {
  const id = await findWindow(planner.display, mainWindowTitle);
  await x(planner.display, 'wmctrl', ['-r', mainWindowTitle, '-b', 'remove,maximized_vert,maximized_horz']);
  await x(planner.display, 'wmctrl', ['-r', mainWindowTitle, '-e', `0,0,0,${width},${height}`]);
  await x(planner.display, 'xdotool', ['windowactivate', '--sync', id]);
  let size = '';
  try {
    await waitFor(`the page at ${width} × ${height}`, async () => {
      size = await inMain('[innerWidth, innerHeight].join(" ")');
      return size === `${width} ${height}`;
    });
  } catch (error) {
    throw new Error(`${error.message}: the page is ${size}`);
  }
}

/** The screen once the page has drawn its last change (the display shows frames late). */
async function settled() {
  await inMain(
    'new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 400))))',
  );
}

async function faultsAndShots(name, ends = 'end') {
  await settled();
  await screenshot(planner.display, join(shots, `${name}.png`));
  const faults = await inMain(`(${layoutFaults})(${JSON.stringify({ ends })})`);
  await settled();
  await screenshot(planner.display, join(shots, `${name}-${ends}.png`));
  return faults;
}

const chooseView = (title) => chooseViewWith(input, title);
const chooseDayCount = (label) => chooseDayCountWith(input, label);
/** Scrolls every area back to its start, as the user finds the screen after a change of view. */
const scrollBack = () =>
  inMain(`document.querySelectorAll('*').forEach((element) => (element.scrollTop = 0))`);

const screens = {
  800: [
    ['list', 'Visualização em lista', '1 dia'],
    ['list', 'Visualização em lista', '3 dias'],
    ['grid', 'Visualização em calendário', '5 dias'],
    ['grid', 'Visualização em calendário', '7 dias'],
  ],
  1024: [
    ['list', 'Visualização em lista', '1 dia'],
    ['grid', 'Visualização em calendário', '7 dias'],
  ],
};

for (const [width, height] of [
  [800, 600],
  [1024, 700],
]) {
  test(`at ${width} × ${height} every view of the main screen fits the window and clears the composer`, async () => {
    await resize(width, height);
    for (const [mode, viewTitle, days] of screens[width]) {
      await chooseView(viewTitle);
      await chooseDayCount(days);
      await scrollBack();
      const name = `small-${width}x${height}-${mode}-${days.replace(' ', '')}`;
      const faults = await faultsAndShots(name);
      assert.deepEqual(faults, [], `${name}: ${faults.join('\n')}`);
      // The title of the period is read whole.
      const title = await inMain(`document.querySelector('h1')?.textContent`);
      assert.match(title, /\d/);
    }
  });

  test(`at ${width} × ${height} the settings dialog scrolls inside the window with its buttons in view`, async () => {
    await resize(width, height);
    await input.click('button[title="Menu"]');
    await input.click('button[title="Editar janela do dia e pausas"]');
    await input.box({ text: 'Intervalos de pausa', selector: 'h3' });
    const name = `small-${width}x${height}-settings`;
    for (const ends of ['start', 'end']) {
      const faults = await faultsAndShots(name, ends);
      assert.deepEqual(faults, [], `${name} (${ends}): ${faults.join('\n')}`);
      for (const label of ['Salvar', 'Cancelar']) {
        // Where the button is as the dialog shows it, without scrolling anything to it.
        const box = await inMain(
          `(() => {
            const button = [...document.querySelectorAll('[role=dialog][aria-modal] button')].find(
              (candidate) => candidate.textContent.trim() === ${JSON.stringify(label)},
            );
            const { y, height } = button.getBoundingClientRect();
            return { y, height };
          })()`,
        );
        assert.ok(box.y >= 0 && box.y + box.height <= height, `${label} at ${JSON.stringify(box)} (${ends})`);
      }
    }
    await input.click({ text: 'Cancelar', selector: '[role=dialog] button' });
    await waitFor(
      'the dialog closed',
      async () => !(await inMain(`Boolean(document.querySelector('[role=dialog][aria-modal]'))`)),
    );
  });
}
