// A private D-Bus session bus with an unlocked keyring on it as the Secret Service, so that the
// sealed sign-in file can be written and read again without touching the user's own keyring.
import { execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import { started, stopped, waitFor } from './processes.mjs';

const run = promisify(execFile);

/**
 * Starts the bus and the keyring in a scratch folder of their own. Answers { address, env, stop() };
 * `env` is what a program needs to use them (pass it to launch()).
 */
export async function startKeyring() {
  const scratch = mkdtempSync(join(tmpdir(), 'velunta-keyring-'));
  const folders = {};
  for (const name of ['home', 'data', 'runtime']) {
    folders[name] = join(scratch, name);
    mkdirSync(folders[name], { mode: 0o700 });
  }
  const address = `unix:path=${join(scratch, 'bus')}`;
  let bus;
  let keyring;
  const stop = async () => {
    await stopped(keyring);
    await stopped(bus);
    rmSync(scratch, { recursive: true, force: true });
  };
  try {
    bus = started('dbus-daemon', ['--session', '--nofork', `--address=${address}`, '--print-address=1']);
    await waitFor('the session bus', () => bus.output.includes(address) || exited(bus, 'dbus-daemon'));
    const env = { DBUS_SESSION_BUS_ADDRESS: address };
    keyring = started(
      'gnome-keyring-daemon',
      ['--foreground', '--unlock', '--components=secrets', `--control-directory=${folders.runtime}`],
      {
        stdio: ['pipe', 'pipe', 'pipe'],
        env: {
          ...process.env,
          ...env,
          HOME: folders.home,
          XDG_DATA_HOME: folders.data,
          XDG_RUNTIME_DIR: folders.runtime,
        },
      },
    );
    // The password of the new login keyring, which --unlock reads from standard input.
    keyring.stdin.end('e2e');
    await waitFor('the keyring on the bus', async () => {
      exited(keyring, 'gnome-keyring-daemon');
      const { stdout } = await run(
        'dbus-send',
        [
          '--session',
          '--print-reply',
          '--dest=org.freedesktop.DBus',
          '/org/freedesktop/DBus',
          'org.freedesktop.DBus.NameHasOwner',
          'string:org.freedesktop.secrets',
        ],
        { env: { ...process.env, ...env } },
      );
      return stdout.includes('boolean true');
    });
    return { address, env, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

function exited(child, name) {
  if (child.exitCode !== null || child.signalCode !== null) {
    throw new Error(`${name} ended:\n${child.output}`);
  }
  return false;
}
