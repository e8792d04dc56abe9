// Starting and stopping the programs a scenario needs: a virtual display with a window manager,
// and the shell with WebKit's remote inspector.
import { spawn, execFile } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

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

// Each program runs in a process group of its own, so that stopping it also ends the helpers it
// started (a session bus, the accessibility bus), which would otherwise keep its output open.
export function started(command, args, options) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], detached: true, ...options });
  child.output = '';
  const keep = (chunk) => {
    child.output = (child.output + chunk).slice(-20000);
  };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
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
  child.stdout.destroy();
  child.stderr.destroy();
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** Xvfb on a free display number, with openbox managing its windows. */
export async function startDisplay() {
  let number = 90 + Math.floor(Math.random() * 400);
  while (existsSync(`/tmp/.X11-unix/X${number}`) || existsSync(`/tmp/.X${number}-lock`)) number += 1;
  const display = `:${number}`;
  const server = started('Xvfb', [display, '-screen', '0', '1280x800x24', '-nolisten', 'tcp']);
  await waitFor('the virtual display', () => existsSync(`/tmp/.X11-unix/X${number}`));
  const env = { ...process.env, DISPLAY: display };
  const manager = started('openbox', ['--sm-disable'], { env });
  await waitFor('the window manager', async () => {
    const { stdout } = await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env });
    return stdout.includes('window id');
  });
  return {
    display,
    env,
    async stop() {
      await stopped(manager);
      await stopped(server);
    },
  };
}

/**
 * The shell on `display`, with a data folder of its own and the remote inspector on a free
 * port. `env` adds variables (a backend address, for example); with DBUS_SESSION_BUS_ADDRESS
 * among them the shell joins that bus instead of starting one of its own.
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
