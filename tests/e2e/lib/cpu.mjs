// CPU time of processes as the kernel counts it (user + system), read from /proc.
import { readdirSync, readFileSync } from 'node:fs';

// The kernel's clock tick: USER_HZ, 100 on Linux for every architecture this runs on.
const TICK_MS = 10;

function readStat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The command name may hold spaces and parentheses: the fields start after the last ")".
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    const number = (field) => Number(fields[field - 3]);
    // utime, stime, and the time of children it has already reaped (cutime, cstime).
    return { ppid: number(4), ticks: number(14) + number(15) + number(16) + number(17) };
  } catch {
    return null; // ended meanwhile
  }
}

/** Milliseconds of CPU per process of the tree under `rootPid`, the root included. */
export function treeCpu(rootPid) {
  const all = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = readStat(Number(name));
    if (stat) all.set(Number(name), stat);
  }
  const children = new Map();
  for (const [pid, { ppid }] of all) {
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(pid);
  }
  const times = new Map();
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    const stat = all.get(pid);
    if (!stat) continue;
    times.set(pid, stat.ticks * TICK_MS);
    pending.push(...(children.get(pid) ?? []));
  }
  return times;
}

/** The CPU a tree used between two readings of treeCpu; a process born meanwhile counts whole. */
export function cpuBetween(before, after) {
  let total = 0;
  for (const [pid, ms] of after) total += ms - (before.get(pid) ?? 0);
  return total;
}

/** The same, per program name (the kernel's 15-character form), largest first. */
export function cpuByProgram(before, after) {
  const byName = new Map();
  for (const [pid, ms] of after) {
    let name;
    try {
      name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
    } catch {
      name = 'ended';
    }
    byName.set(name, (byName.get(name) ?? 0) + ms - (before.get(pid) ?? 0));
  }
  return [...byName].sort((a, b) => b[1] - a[1]);
}
