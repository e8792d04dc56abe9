// The web engine's processes under a running shell: which of them draws the main window's page.
import { readFileSync } from 'node:fs';

import { treeCpu } from './cpu.mjs';

const isWebProcess = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProc');
  } catch {
    return false; // ended meanwhile
  }
};

/** The web process of the main window: the one that works while only the main page does. */
export function mainWebProcess(app) {
  return webProcessOf(app, app.main);
}

/** The web process that draws `page` (a session of `app`): the one that works while it does. */
export async function webProcessOf(app, page) {
  const before = treeCpu(app.shell.process.pid);
  await page.evaluate(
    '(() => { const end = performance.now() + 400; while (performance.now() < end); return true; })()',
  );
  const after = treeCpu(app.shell.process.pid);
  let best = null;
  for (const [pid, ms] of before) {
    if (!after.has(pid) || !isWebProcess(pid)) continue;
    const spent = after.get(pid) - ms;
    if (!best || spent > best.spent) best = { pid, spent };
  }
  if (!best) throw new Error('no web process found under the shell');
  return best.pid;
}
