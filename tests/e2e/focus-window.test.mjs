// The focus window in the real shell: shown and focused on request, hidden (never destroyed) by a
// window-manager close, and held at the size the page asks for.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './lib/shell.mjs';
import { findWindow, windowState } from './lib/windows.mjs';
import { waitFor, x } from './lib/processes.mjs';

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

test('the focus window exists unmapped from the start and is reported closed', async () => {
  const state = await windowState(planner.display, focusId);
  assert.equal(state.viewable, false);
  assert.equal(await isOpen(), false);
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
