// A private D-Bus session bus with an unlocked keyring on it as the Secret Service, so that the
// sealed sign-in file can be written and read again without touching the user's own keyring.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { started, stopped } from './processes.mjs';
import { startBus, waitForBusName } from './session-bus.mjs';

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
  let bus;
  let keyring;
  const stop = async () => {
    await stopped(keyring);
    await bus?.stop();
    rmSync(scratch, { recursive: true, force: true });
  };
  try {
    bus = await startBus(scratch);
    const { address, env } = bus;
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
    await waitForBusName('org.freedesktop.secrets', env, () => exited(keyring, 'gnome-keyring-daemon'));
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
