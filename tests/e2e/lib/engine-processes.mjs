// The web engine's processes under a running shell: which of them draws the main window's page.
import { readdirSync, readFileSync } from 'node:fs';

/** The pids under `root`, with their command names. */
function processTree(root) {
  const children = new Map();
  const names = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const parent = Number(stat.slice(close + 2).split(' ')[1]);
      names.set(Number(entry), name);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process has ended meanwhile
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      found.push({ pid: child, name: names.get(child) });
      walk(child);
    }
  };
  walk(root);
  return found;
}

const cpuTicks = (pid) => {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
};

/** The web process of the main window: the one that works while only the main page does. */
export async function mainWebProcess(app) {
  const candidates = processTree(app.shell.process.pid).filter((entry) =>
    entry.name.startsWith('WebKitWebProc'),
  );
  const before = new Map(candidates.map(({ pid }) => [pid, cpuTicks(pid)]));
  await app.main.evaluate(
    '(() => { const end = performance.now() + 400; while (performance.now() < end); return true; })()',
  );
  let best = null;
  for (const { pid } of candidates) {
    const spent = cpuTicks(pid) - before.get(pid);
    if (!best || spent > best.spent) best = { pid, spent };
  }
  if (!best) throw new Error('no web process found under the shell');
  return best.pid;
}

