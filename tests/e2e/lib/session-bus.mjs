// A private D-Bus session bus for a scenario, so that what the shell talks to on the bus (the
// keyring, the notification daemon) is the scenario's own and never the user's.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { started, stopped, waitFor } from './processes.mjs';

const run = promisify(execFile);

/**
 * Starts a bus whose socket lies in `folder`. Answers { address, env, stop() }; `env` is what a
 * program needs to use the bus (pass it to launch()).
 */
export async function startBus(folder) {
  const socket = join(folder, 'bus');
  const address = `unix:path=${socket}`;
  const daemon = started('dbus-daemon', ['--session', '--nofork', `--address=${address}`]);
  await waitFor('the session bus', () => {
    if (daemon.exitCode !== null) throw new Error(`the session bus ended:\n${daemon.output}`);
    return existsSync(socket);
  });
  return { address, env: { DBUS_SESSION_BUS_ADDRESS: address }, stop: () => stopped(daemon) };
}

/** Waits until `name` is owned on the bus of `env`; `alive()` throws when its owner has ended. */
export async function waitForBusName(name, env, alive = () => {}) {
  await waitFor(`${name} on the bus`, async () => {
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
    return stdout.includes('boolean true');
  });
}
