// A private session bus with a desktop notification daemon on it, and a record of every
// notification sent to that daemon.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { started, stopped, waitFor } from './processes.mjs';
import { startBus, waitForBusName } from './session-bus.mjs';

const service = 'org.freedesktop.Notifications';

/**
 * Starts a session bus of its own. Answers { address, env, startNotifications(display), stop() }:
 * pass `env` to launch() so the shell joins this bus, then start the daemon on the shell's display.
 */
export async function startSessionBus() {
  const folder = mkdtempSync(join(tmpdir(), 'velunta-e2e-bus-'));
  const bus = await startBus(folder);
  const { address } = bus;
  const helpers = [];

  return {
    address,
    env: bus.env,

    /** The notification daemon on `display` (from launch()), and a monitor recording its calls. */
    async startNotifications(display) {
      const daemon = await startNotificationDaemon(address, display, folder);
      helpers.push(daemon);
      return daemon;
    },

    async stop() {
      for (const helper of helpers.splice(0).reverse()) await helper.stop();
      await bus.stop();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/**
 * A notification daemon on the bus at `address` (another helper's, such as the keyring's), on
 * `display`, with a monitor recording its calls; `folder` holds its configuration. Answers
 * { received(), stop() }.
 */
export async function startNotificationDaemon(address, display, folder) {
  const env = { ...display.env, DBUS_SESSION_BUS_ADDRESS: address };
  const helpers = [];
  const stop = async () => {
    for (const helper of helpers.splice(0).reverse()) await stopped(helper);
  };
  try {
    const monitor = started('dbus-monitor', ['--session', `interface='${service}',member='Notify'`], { env });
    helpers.push(monitor);
    await waitFor('the bus monitor', () => monitor.output.includes('member=NameAcquired'));

    const config = join(folder, 'dunstrc');
    writeFileSync(config, '[global]\n    follow = none\n');
    const server = started('dunst', ['-config', config], {
      env: { ...env, HOME: folder },
    });
    helpers.push(server);
    await waitForBusName(service, env, () => {
      if (server.exitCode !== null) throw new Error(`the notification daemon ended:\n${server.output}`);
    });
    return {
      /** Every Notify call so far: [{ appName, summary, body }]. */
      received() {
        return parseNotifyCalls(monitor.output);
      },
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

// dbus-monitor prints a method call's arguments one per line, indented by three blanks;
// Notify's are app name, replaced id, icon, summary, body, actions, hints and timeout.
function parseNotifyCalls(text) {
  const calls = [];
  for (const block of text.split(/^(?=method call |signal |method return |error )/m)) {
    if (!/^method call .*member=Notify$/m.test(block)) continue;
    const strings = [...block.matchAll(/^ {3}string "((?:[^"\\]|\\.)*)"$/gm)].map((match) => match[1]);
    calls.push({ appName: strings[0], summary: strings[2], body: strings[3] });
  }
  return calls;
}
