// One program per profile: a second start on the same data folder shows the running program
// and ends; a start while the program is ending waits for it and runs.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { shellExecutable } from './lib/shell.mjs';
import { startBus } from './lib/session-bus.mjs';
import {
  startDisplay,
  startShell,
  started,
  stopped,
  waitFor,
  waitWhileRunning,
  x,
} from './lib/processes.mjs';
import { listPages } from './lib/inspector.mjs';
import { findWindow, windowState } from './lib/windows.mjs';

let display;
let bus;
let folder;
const shells = [];

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'velunta-e2e-single-'));
  display = await startDisplay();
  bus = await startBus(folder);
});

/** Stops whatever a scenario left running, so the next one starts on a free profile. */
async function stopAll() {
  for (const shell of shells.splice(0)) await shell.stop();
}

after(async () => {
  await stopAll();
  await bus?.stop();
  await display?.stop();
  rmSync(folder, { recursive: true, force: true });
});

/** A shell on the scenario's bus and profile, its main page loaded. */
async function startPlanner(env = bus.env) {
  const shell = await startShell({
    executable: shellExecutable(),
    display,
    env,
    home: folder,
  });
  shells.push(shell);
  await waitWhileRunning(shell.process, 'the main page', async () =>
    (await listPages(shell.port)).some((page) => page.url.startsWith('velunta://localhost/')),
  );
  return shell;
}

/** The shell started again on the same profile, the way a launcher starts it. */
function startAgain(env = bus.env) {
  const profile = {
    HOME: folder,
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_CACHE_HOME: join(folder, 'cache'),
    XDG_CONFIG_HOME: join(folder, 'config'),
    NO_AT_BRIDGE: '1',
  };
  return started(shellExecutable(), [], {
    env: { ...display.env, ...profile, ...env },
  });
}

/** The pid of the child of `parent` whose name begins with `name`. */
function engineChild(parent, name) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === parent && stat.includes(`(${name}`)) return Number(entry);
    } catch {
      // ended meanwhile
    }
  }
  throw new Error(`no ${name} under ${parent}`);
}

/** Whether a window titled as the main window is on screen. */
async function plannerWindowShown() {
  const found = await x(display, 'xdotool', ['search', '--name', '^Velunta$']).catch(() => '');
  for (const id of found.trim().split('\n').filter(Boolean)) {
    if (
      await windowState(display, id).then(
        (state) => state.viewable,
        () => false,
      )
    )
      return true;
  }
  return false;
}

/** A test that stops every program it started, however it ends. */
const scenario = (name, body) =>
  test(name, async () => {
    try {
      await body();
    } finally {
      await stopAll();
    }
  });

const activeWindow = async () =>
  /window id # (0x[0-9a-f]+)/.exec(await x(display, 'xprop', ['-root', '_NET_ACTIVE_WINDOW']))?.[1];

scenario('a second start shows the running program and ends', async () => {
  const first = await startPlanner();
  const main = await findWindow(display, 'Velunta');
  await x(display, 'xdotool', ['windowminimize', '--sync', main]);
  await waitFor('the main window minimized', async () =>
    (await windowState(display, main)).states.includes('_NET_WM_STATE_HIDDEN'),
  );

  const second = startAgain();
  const { code } = await waitFor('the second start to end', () =>
    second.exitCode === null ? null : { code: second.exitCode },
  );
  await stopped(second);
  assert.equal(code, 0, second.output);

  await waitFor('the main window shown again and focused', async () => {
    const state = await windowState(display, main);
    return (
      state.viewable &&
      !state.states.includes('_NET_WM_STATE_HIDDEN') &&
      Number(await activeWindow()) === Number(main)
    );
  });
  assert.equal(first.running(), true);
});

scenario('a start while the program is ending waits for it and then runs', async () => {
  const first = await startPlanner();
  await findWindow(display, 'Velunta');
  // A program that ends waits for the engine to write to disk; with its network process held,
  // the first one stays in that state for seconds.
  const network = engineChild(first.process.pid, 'WebKitNetworkPr');
  process.kill(network, 'SIGSTOP');
  try {
    // Closed the way a user closes it, once the window manager has taken the window on.
    await waitFor('the main window to close', () => x(display, 'wmctrl', ['-c', 'Velunta']).then(() => true));
    await waitFor('the main window to go', async () => !(await plannerWindowShown()), 20000, 20);
    assert.equal(first.running(), true, 'the first program ended before the new start');
    const next = await startPlanner();
    assert.equal(first.running(), false, 'the new program ran before the old one had ended');
    assert.equal(next.running(), true, next.output());
  } finally {
    process.kill(network, 'SIGCONT');
  }
});

scenario('a start that cannot reach the running program (another bus) does not run beside it', async () => {
  const first = await startPlanner();
  const elsewhere = await startBus(mkdtempSync(join(folder, 'other-bus-')));
  try {
    const second = startAgain(elsewhere.env);
    const { code } = await waitFor(
      'the second start to give up',
      () => (second.exitCode === null ? null : { code: second.exitCode }),
      30000,
    );
    await stopped(second);
    assert.equal(code, 101, second.output);
    assert.match(second.output, /another program of this user runs on .* and neither answers nor ends/);
    assert.equal(first.running(), true);
  } finally {
    await elsewhere.stop();
  }
});
