// The focus window in the real shell: shown and focused on request, hidden (never destroyed) by a
// window-manager close, held at the size the page asks for, and opened before its page is ready.
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { screenshot } from './lib/input.mjs';
import { listPages, PageSession } from './lib/inspector.mjs';
import { assetOrigin, launch, shellExecutable } from './lib/shell.mjs';
import { findWindow, windowState } from './lib/windows.mjs';
import { startDisplay, startShell, waitFor, waitWhileRunning, x } from './lib/processes.mjs';

const shots = process.env.VELUNTA_E2E_SHOTS ?? mkdtempSync(join(tmpdir(), 'velunta-focus-shots-'));

const title = 'Tarefa Ativa';
const taskData = { title: 'Revisar relatório', time_remaining: 25, progress: 0, event_type: 'Geral' };

let planner;
let focusId;

before(async () => {
  planner = await launch();
  focusId = await findWindow(planner.display, title);
});

after(async () => {
  await planner?.stop();
});

/** Runs one of the system's commands from the main page; answers { value } or { error }. */
function invoke(command, args = {}) {
  return planner.main.evaluate(
    `window.__velunta.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})
       .then((value) => ({ value: value ?? null }), (error) => ({ error: String(error) }))`,
  );
}

async function isOpen() {
  const answer = await invoke('is_task_window_open');
  assert.equal(answer.error, undefined, answer.error);
  return answer.value;
}

async function openFocusWindow() {
  assert.deepEqual(await invoke('open_task_window', { taskData }), { value: null });
  return waitFor('the focus window mapped', async () => {
    const state = await windowState(planner.display, focusId);
    return state.viewable ? state : null;
  });
}

async function activeWindow() {
  const root = await x(planner.display, 'xprop', ['-root', '_NET_ACTIVE_WINDOW']);
  const hex = /window id # (0x[0-9a-f]+)/i.exec(root)?.[1];
  return hex ? Number(hex) : null;
}

/** The size bounds the window asks the window manager for (WM_NORMAL_HINTS). */
async function sizeHints() {
  const text = await x(planner.display, 'xprop', ['-id', focusId, 'WM_NORMAL_HINTS']);
  const bound = (kind) => {
    const match = new RegExp(`program specified ${kind} size: (\\d+) by (\\d+)`).exec(text);
    return match ? { width: Number(match[1]), height: Number(match[2]) } : null;
  };
  return { min: bound('minimum'), max: bound('maximum') };
}

async function waitForSize(width, height) {
  return waitFor(`the focus window at ${width} x ${height}`, async () => {
    const state = await windowState(planner.display, focusId);
    return state.width === width && state.height === height ? state : null;
  });
}

/** Checks that `check` keeps passing over several frames (for requests that must change nothing). */
async function holdsFor(ms, check) {
  const deadline = Date.now() + ms;
  do {
    await check();
    await new Promise((resolve) => setTimeout(resolve, 50));
  } while (Date.now() < deadline);
}

/** An active-task record as the main window writes it, paused with `minutes` to go. */
function pausedRecord(id, title, minutes) {
  const now = Date.now();
  return {
    id,
    title,
    time_remaining: minutes,
    progress: 0,
    event_type: 'Trabalho',
    start_time: new Date(now).toISOString(),
    end_time: new Date(now + minutes * 60000).toISOString(),
    total_duration: minutes,
    paused: true,
    remaining_ms: minutes * 60000,
    status: 'ToDo',
  };
}

test('the focus window exists unmapped from the start and is reported closed', async () => {
  const state = await windowState(planner.display, focusId);
  assert.equal(state.viewable, false);
  assert.equal(await isOpen(), false);
});

test('a task handed over as the window opens is drawn in it, at the size of its card', async () => {
  // What the main window does when a task starts: the record, the news of it, the window. This is
  // the window's first showing, when its page has only ever run hidden.
  const record = pausedRecord('handed-1', 'Ler os contratos', 15);
  await planner.main.evaluate(`(async () => {
    localStorage.setItem('activeTaskData', ${JSON.stringify(JSON.stringify(record))});
    await window.__velunta.emit('active-task-changed', {});
  })()`);
  await openFocusWindow();
  const shot = join(shots, 'focus-window-handed-over.png');
  await waitFor('the card drawn in the focus window', async () => {
    await screenshot(planner.display, shot);
    return (await blackShare(planner.display, focusId, shot)) < 0.2;
  });
  // The page lays itself out in the window it is in, not in the size it had while hidden.
  await waitFor(
    'the page laid out at the height of its window',
    async () =>
      (await planner.focus.evaluate('innerHeight')) === (await windowState(planner.display, focusId)).height,
  );
});

test('opening it maps it with the input focus, above others and off the taskbar', async () => {
  const state = await openFocusWindow();
  assert.ok(state.states.includes('_NET_WM_STATE_ABOVE'), state.states.join());
  assert.ok(state.states.includes('_NET_WM_STATE_SKIP_TASKBAR'), state.states.join());
  await waitFor(
    'the focus window to hold the input focus',
    async () => (await activeWindow()) === Number(focusId),
  );
  assert.equal(await isOpen(), true);
});

test('a close request from the window manager hides the window instead of destroying it', async () => {
  await openFocusWindow();
  await x(planner.display, 'wmctrl', ['-i', '-c', focusId]);
  await waitFor(
    'the focus window unmapped',
    async () => !(await windowState(planner.display, focusId)).viewable,
  );
  // The same native window is still there, and the page in it kept running.
  assert.equal((await windowState(planner.display, focusId)).title, title);
  assert.equal(await planner.focus.evaluate("typeof window.__velunta === 'object'"), true);
  assert.equal(await isOpen(), false);

  await openFocusWindow();
  assert.equal(await findWindow(planner.display, title), focusId);
  assert.equal(await isOpen(), true);
});

test('a resize fixes the window at the new size, and a smaller size replaces the old bounds', async () => {
  await openFocusWindow();
  assert.deepEqual(await invoke('resize_task_window', { width: 260, height: 300 }), { value: null });
  await waitForSize(260, 300);
  const fixed = await waitFor('the size bounds', async () => {
    const hints = await sizeHints();
    return hints.min?.width === 260 && hints.max?.width === 260 ? hints : null;
  });
  assert.deepEqual(fixed, { min: { width: 260, height: 300 }, max: { width: 260, height: 300 } });

  // Someone other than the page asking for another size gets nowhere.
  await x(planner.display, 'xdotool', ['windowsize', focusId, '420', '520']);
  await holdsFor(600, async () => {
    const state = await windowState(planner.display, focusId);
    assert.deepEqual([state.width, state.height], [260, 300]);
  });

  // Below the bounds the last resize left: the new size replaces them rather than being held by them.
  assert.deepEqual(await invoke('resize_task_window', { width: 200, height: 120 }), { value: null });
  await waitForSize(200, 120);
  assert.deepEqual(await sizeHints(), { min: { width: 200, height: 120 }, max: { width: 200, height: 120 } });
});

test('sizes under 200 wide or 120 tall are answered and ignored', async () => {
  await openFocusWindow();
  assert.deepEqual(await invoke('resize_task_window', { width: 240, height: 160 }), { value: null });
  await waitForSize(240, 160);
  for (const [width, height] of [
    [199.9, 300],
    [300, 119.9],
    [-1, -1],
  ]) {
    assert.deepEqual(
      await invoke('resize_task_window', { width, height }),
      { value: null },
      `${width} x ${height}`,
    );
  }
  await holdsFor(600, async () => {
    const state = await windowState(planner.display, focusId);
    assert.deepEqual([state.width, state.height], [240, 160]);
    assert.deepEqual(await sizeHints(), {
      min: { width: 240, height: 160 },
      max: { width: 240, height: 160 },
    });
  });
});

/** The share of pure black pixels in the part of the screenshot `shot` that the window `id` covers. */
async function blackShare(display, id, shot) {
  const info = await x(display, 'xwininfo', ['-id', id]);
  const [left, top, width, height] = [
    'Absolute upper-left X',
    'Absolute upper-left Y',
    'Width',
    'Height',
  ].map((label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]));
  const share = await x(display, 'convert', [
    shot,
    ...['-crop', `${width}x${height}+${left}+${top}`, '+repage'],
    ...['-fill', 'white', '+opaque', 'black', '-format', '%[fx:1-mean]', 'info:'],
  ]);
  return Number(share);
}

test('opened as soon as the main page can ask, before its own page has loaded, it shows that page once ready', async () => {
  // A shell of its own, reached the moment its main page exists: the bridge is in place from the
  // document's start, before any of the page's own scripts.
  const display = await startDisplay();
  const shell = await startShell({ executable: shellExecutable(), display });
  const sessions = [];
  try {
    const pageTarget = (match) =>
      waitWhileRunning(
        shell.process,
        'a page',
        async () => (await listPages(shell.port)).find((page) => match(page.url)),
        10,
      );
    const mainTarget = await pageTarget(
      (url) => url.startsWith(`${assetOrigin}/`) && !url.startsWith(`${assetOrigin}/task-window`),
    );
    const main = await PageSession.connect(shell.port, mainTarget.socket);
    sessions.push(main);
    const record = pausedRecord('early-1', 'Escrever o resumo', 25);
    const opened = await waitWhileRunning(
      shell.process,
      'the main page asking to open the focus window',
      () =>
        main.evaluate(`(async () => {
          if (typeof window.__velunta !== 'object') return null;
          localStorage.setItem('activeTaskData', ${JSON.stringify(JSON.stringify(record))});
          const at = Date.now();
          const answer = await window.__velunta.invoke('open_task_window', {
            taskData: { title: ${JSON.stringify(record.title)}, time_remaining: 25, progress: 0, event_type: 'Trabalho' },
          }).then((value) => ({ value: value ?? null }), (error) => ({ error: String(error) }));
          return { at, answer };
        })()`),
      10,
    );
    assert.deepEqual(opened.answer, { value: null });

    const focusId = await findWindow(display, 'Tarefa Ativa');
    await waitFor('the focus window mapped', async () => (await windowState(display, focusId)).viewable);
    const focusTarget = await pageTarget((url) => url === `${assetOrigin}/task-window`);
    const focus = await PageSession.connect(shell.port, focusTarget.socket);
    sessions.push(focus);
    const shown = await waitFor('the task in the focus window', () =>
      focus.evaluate(`(() => {
        const title = [...document.querySelectorAll('[title]')].find(
          (element) => element.getAttribute('title') === ${JSON.stringify(record.title)});
        const box = title?.getBoundingClientRect();
        if (!box || box.width === 0) return null;
        const navigation = performance.getEntriesByType('navigation')[0];
        return { loadedAt: performance.timeOrigin + navigation.domContentLoadedEventEnd };
      })()`),
    );
    // The window was asked for before its page had run its scripts, and the page came up in it.
    assert.ok(shown.loadedAt > opened.at, `page ready at ${shown.loadedAt}, opened at ${opened.at}`);
    assert.equal(await main.evaluate('window.__velunta.invoke("is_task_window_open")'), true);
    // On screen too: the card fills the window. Without a compositor the transparent parts show
    // black, and so does a view that never paints.
    const shot = join(shots, 'focus-window-opened-early.png');
    await waitFor('the card drawn in the focus window', async () => {
      await screenshot(display, shot);
      return (await blackShare(display, focusId, shot)) < 0.2;
    });
  } finally {
    for (const session of sessions) session.close();
    await shell.stop();
    await display.stop();
  }
});
