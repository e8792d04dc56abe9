// What both benchmarks share: starting a program under a virtual display with the remote
// inspector, reaching its first page, and the short run.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { listPages, PageSession } from '../../tests/e2e/lib/inspector.mjs';
import { freePort, started, stopped, waitFor } from '../../tests/e2e/lib/processes.mjs';
import { startBus } from '../../tests/e2e/lib/session-bus.mjs';

/**
 * Starts `command` (with `extraEnv` added to its environment) on a private session bus started
 * beforehand, so that neither the bus nor a program the desktop would start on it lands in the
 * figures. Answers { spawnedAt (epoch ms), pid, page (a PageSession), stop() }.
 */
export async function startProgram(display, command, args, pageMatch, extraEnv = {}) {
  const port = await freePort();
  const home = mkdtempSync(join(tmpdir(), 'velunta-bench-'));
  const bus = await startBus(home);
  const env = {
    ...display.env,
    ...bus.env,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${port}`,
    NO_AT_BRIDGE: '1',
    ...extraEnv,
  };
  const spawnedAt = Date.now();
  const child = started(command, args, { env, stdio: 'ignore' });
  const target = await waitFor('the first page', async () => {
    const pages = await listPages(port);
    return pages.find((page) => pageMatch(page.url));
  });
  const page = await PageSession.connect(port, target.socket);
  await waitFor('the page loaded', () => page.evaluate("document.readyState === 'complete'"));
  return {
    spawnedAt,
    pid: child.pid,
    page,
    async stop() {
      page.close();
      await stopped(child);
      await bus.stop();
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// VELUNTA_BENCH_QUICK=1 asks for the short run: one round, held to the short run's budgets.
export { quick } from './budget.mjs';

export function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

export function median(values) {
  return percentile(
    [...values].sort((a, b) => a - b),
    0.5,
  );
}

/** "median (min-max)" of a list of figures, with `digits` decimals. */
export function spread(values, digits = 2) {
  const sorted = [...values].sort((a, b) => a - b);
  const show = (value) => value.toFixed(digits);
  return `${show(median(sorted))} (${show(sorted[0])}-${show(sorted[sorted.length - 1])})`;
}
