// Starting and stopping the programs a scenario needs: a virtual display with a window manager,
// and the shell with WebKit's remote inspector.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { forgetGroup, watchGroup } from './reaper.mjs';

const run = promisify(execFile);

export async function waitFor(what, check, timeoutMs = 30000, everyMs = 100) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
  throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
}

/**
 * Waits, with no deadline of its own, until `check` answers a truthy value while `child` runs, and
 * fails as soon as it has ended. For a program's readiness: a busy machine makes it slower, never
 * failed (the runner's own time limit still ends a run that hangs).
 */
export async function waitWhileRunning(child, what, check, everyMs = 100) {
  for (;;) {
    if (child.exitCode !== null || child.signalCode !== null) {
      throw new Error(`${what}: the program ended first\n${child.output}`);
    }
    try {
      const value = await check();
      if (value) return value;
    } catch {
      // not ready yet
    }
    await new Promise((resolve) => setTimeout(resolve, everyMs));
  }
}

/**
 * The first line a child writes on `stream` (its descriptor 3 unless told), which it does once it
 * is ready. Fails as soon as the child has ended.
 */
export function firstLine(child, what, stream = child.stdio[3]) {
  return new Promise((resolve, reject) => {
    let text = '';
    stream.on('data', (chunk) => {
      text += chunk;
      const end = text.indexOf('\n');
      if (end >= 0) resolve(text.slice(0, end));
    });
    child.exited.then(({ code, signal }) =>
      reject(new Error(`${what} ended (${code ?? signal}) before it was ready:\n${child.output}`)),
    );
  });
}

/**
 * A program started by started(): its latest output (standard output and error together) and a
 * promise of how it ended.
 * @typedef {import('node:child_process').ChildProcess & {
 *   output: string,
 *   exited: Promise<{ code: number | null, signal: NodeJS.Signals | null }>,
 * }} StartedProcess
 */

/**
 * Each program runs in a process group of its own, so that stopping it also ends the helpers it
 * started (a session bus, the accessibility bus), which would otherwise keep its output open. The
 * reaper ends the group if the scenario ends before it could stop it.
 * @param {string} command
 * @param {readonly string[]} args
 * @param {import('node:child_process').SpawnOptions} [options]
 * @returns {StartedProcess}
 */
export function started(command, args, options) {
  const child = /** @type {StartedProcess} */ (
    spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], detached: true, ...options })
  );
  if (child.pid !== undefined) watchGroup(child.pid);
  child.output = '';
  const keep = (chunk) => {
    child.output = (child.output + chunk).slice(-20000);
  };
  child.stdout?.on('data', keep);
  child.stderr?.on('data', keep);
  child.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

function signalGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // the group is already gone
  }
}

export async function stopped(child) {
  if (!child) return;
  if (child.exitCode === null && child.signalCode === null) {
    signalGroup(child, 'SIGTERM');
    const timer = setTimeout(() => signalGroup(child, 'SIGKILL'), 3000);
    await child.exited;
    clearTimeout(timer);
  }
  signalGroup(child, 'SIGKILL');
  if (child.pid !== undefined) forgetGroup(child.pid);
  for (const stream of child.stdio) stream?.destroy();
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {import('node:net').AddressInfo} */ (server.address());
      server.close(() => resolve(port));
    });
  });
}

/**
 * Xvfb on a display number it picks itself, with openbox managing its windows. Xvfb names the
 * number on a pipe once it accepts clients, so no two displays race for one number and nothing
 * connects too early. Whatever fails on the way stops what was started, so that no leftover
 * program keeps the scenario's process alive.
 */
export async function startDisplay() {
  // Now and then openbox finds no display at the number a fresh Xvfb has just named (seen on
  // loaded machines and in fresh roots alike): that display is given up, and another one started,
  // a few times at most.
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await startDisplayOnce();
    } catch (error) {
      const unopened = error instanceof Error && error.message.includes('Failed to open the display');
      if (!unopened || attempt === 3) throw error;
      console.error(`display: the window manager could not open it (try ${attempt} of 3); starting another`);
    }
  }
}

async function startDisplayOnce() {
  const server = started('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
  });
  let manager;
  try {
    const display = `:${Number(await firstLine(server, 'Xvfb'))}`;
    const env = { ...process.env, DISPLAY: display };
    manager = started('openbox', ['--sm-disable'], { env });
    await waitWhileRunning(manager, 'the window manager', async () => {
      const { stdout } = await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env });
      return stdout.includes('window id');
    });
    await keyPortugueseLetters(env);
    return {
      display,
      env,
      // The X server's process, for benchmarks that count what drawing costs it.
      serverPid: server.pid,
      async stop() {
        await stopped(manager);
        await stopped(server);
      },
    };
  } catch (error) {
    await stopped(manager);
    await stopped(server);
    throw error;
  }
}

// Letters a user types in Portuguese that the display's default keymap lacks. xdotool types a
// missing one by remapping a spare key for a moment, and a busy page may read that key after the
// map is back (seen: "amanhã" arrived as "amanhh"), so they get keys of their own up front.
const portugueseLetters = [
  ['atilde', 'Atilde'],
  ['otilde', 'Otilde'],
  ['aacute', 'Aacute'],
  ['eacute', 'Eacute'],
  ['iacute', 'Iacute'],
  ['oacute', 'Oacute'],
  ['uacute', 'Uacute'],
  ['acircumflex', 'Acircumflex'],
  ['ecircumflex', 'Ecircumflex'],
  ['ocircumflex', 'Ocircumflex'],
  ['agrave', 'Agrave'],
  ['ccedilla', 'Ccedilla'],
  ['udiaeresis', 'Udiaeresis'],
  ['ellipsis', 'ellipsis'],
];

async function keyPortugueseLetters(env) {
  const { stdout } = await run('xmodmap', ['-pke'], { env });
  // Spare keys carry no keysym; the lowest keycode is left alone.
  const spare = [...stdout.matchAll(/^keycode\s+(\d+) =\s*$/gm)]
    .map((match) => Number(match[1]))
    .filter((code) => code > 8);
  if (spare.length < portugueseLetters.length) throw new Error('the display has too few spare keys');
  const mappings = portugueseLetters.flatMap((keysyms, index) => [
    '-e',
    `keycode ${spare[index]} = ${keysyms.join(' ')}`,
  ]);
  await run('xmodmap', mappings, { env });
}

/**
 * The shell on `display`, with a data folder of its own and the remote inspector on a free
 * port. `env` adds variables (a backend address, for example); with DBUS_SESSION_BUS_ADDRESS
 * among them the shell joins that bus instead of starting one of its own.
 * @param {{
 *   executable: string,
 *   display: { env: NodeJS.ProcessEnv },
 *   env?: NodeJS.ProcessEnv,
 *   home?: string,
 * }} options
 */
export async function startShell({ executable, display, env = {}, home }) {
  const port = await freePort();
  const ownHome = home === undefined;
  const folder = home ?? mkdtempSync(join(tmpdir(), 'velunta-e2e-'));
  const shellEnv = {
    ...display.env,
    HOME: folder,
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_CACHE_HOME: join(folder, 'cache'),
    XDG_CONFIG_HOME: join(folder, 'config'),
    WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`,
    NO_AT_BRIDGE: '1',
    // WebKit's generated capture devices stand in for a microphone.
    FRAMEWORK_TEST_MOCK_CAPTURE: '1',
    ...env,
  };
  // A private session bus of its own, unless the scenario brings one (a bus with a keyring).
  const child = env.DBUS_SESSION_BUS_ADDRESS
    ? started(executable, [], { env: shellEnv })
    : started('dbus-run-session', ['--', executable], { env: shellEnv });
  return {
    port,
    home: folder,
    process: child,
    env: display.env,
    running() {
      return child.exitCode === null && child.signalCode === null;
    },
    output() {
      return child.output;
    },
    async stop() {
      await stopped(child);
      if (ownHome) rmSync(folder, { recursive: true, force: true });
    },
  };
}

/** Runs an X tool against the display and answers its standard output. */
export async function x(display, command, args) {
  const { stdout } = await run(command, args, { env: display.env });
  return stdout;
}
