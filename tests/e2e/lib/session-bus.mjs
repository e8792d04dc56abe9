// A private D-Bus session bus for a scenario, so that what the shell talks to on the bus (the
// keyring, the notification daemon) is the scenario's own and never the user's.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { firstLine, started, stopped } from './processes.mjs';

const run = promisify(execFile);

/**
 * Starts a bus whose socket lies in `folder`. Answers { address, env, stop() }; `env` is what a
 * program needs to use the bus (pass it to launch()).
 */
export async function startBus(folder) {
  const socket = join(folder, 'bus');
  const address = `unix:path=${socket}`;
  // The daemon names its address once it accepts connections.
  const daemon = started(
    'dbus-daemon',
    ['--session', '--nofork', `--address=${address}`, '--print-address=3'],
    {
      stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
    },
  );
  await firstLine(daemon, 'the session bus').catch(async (error) => {
    await stopped(daemon);
    throw error;
  });
  return { address, env: { DBUS_SESSION_BUS_ADDRESS: address }, stop: () => stopped(daemon) };
}

/**
 * Waits until `name` is owned on the bus of `env`; `alive()` throws when its owner has ended,
 * which ends the wait. No deadline of its own: a busy machine makes it slower, never failed.
 */
export async function waitForBusName(name, env, alive = () => {}) {
  for (;;) {
    alive();
    const { stdout } = await run(
      'dbus-send',
      [
        '--session',
        '--print-reply',
        '--dest=org.freedesktop.DBus',
        '/org/freedesktop/DBus',
        'org.freedesktop.DBus.NameHasOwner',
        `string:${name}`,
      ],
      { env: { ...process.env, ...env } },
    );
    if (stdout.includes('boolean true')) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
