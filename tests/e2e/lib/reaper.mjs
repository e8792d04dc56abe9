// Whatever a scenario or a benchmark starts ends with it, however it ends. Every program the
// harness starts runs in a process group of its own (see processes.mjs), which a signal to the
// scenario does not reach, and a scenario killed outright runs no clean-up of its own. So a
// watcher, started once per scenario in a session of its own, is told each group as it starts and
// each that was stopped; once the scenario has ended, whichever way, it ends the groups still
// listed. Under node's test runner it also watches the runner, and ends the scenario with it.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

let watcher;

function watcherInput() {
  if (!watcher) {
    // The runner is the scenario's parent only when the scenario runs as one of its files.
    const runner = process.env.NODE_TEST_CONTEXT ? process.ppid : 0;
    watcher = spawn(process.execPath, [fileURLToPath(import.meta.url), String(process.pid), String(runner)], {
      detached: true,
      stdio: ['pipe', 'ignore', 'ignore'],
    });
    // The watcher must not keep the scenario alive, nor its pipe the scenario's event loop.
    watcher.unref();
    /** @type {import('node:net').Socket} */ (watcher.stdin).unref?.();
    watcher.stdin.on('error', () => {});
  }
  return watcher.stdin;
}

/** Tells the watcher that the process group `pgid` belongs to this scenario. */
export function watchGroup(pgid) {
  watcherInput().write(`+${pgid}\n`);
}

/** Tells the watcher that the group `pgid` was stopped and is gone. */
export function forgetGroup(pgid) {
  watcherInput().write(`-${pgid}\n`);
}

function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
    return true;
  } catch {
    return false;
  }
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === 'EPERM';
  }
}

// The watcher itself: argv holds the scenario's pid and its runner's (0 for none).
async function watch(scenario, runner) {
  const groups = new Set();
  let partial = '';
  const ended = new Promise((resolve) => {
    process.stdin.on('data', (chunk) => {
      const lines = (partial + chunk).split('\n');
      partial = lines.pop();
      for (const line of lines) {
        const pgid = Number(line.slice(1));
        if (!Number.isInteger(pgid) || pgid <= 1) continue;
        if (line.startsWith('+')) groups.add(pgid);
        else groups.delete(pgid);
      }
    });
    process.stdin.on('end', resolve);
    process.stdin.on('error', resolve);
    if (runner > 1) {
      const timer = setInterval(() => {
        if (alive(runner)) return;
        clearInterval(timer);
        // The runner went first: the scenario goes too, and its pipe's end does the rest.
        try {
          process.kill(scenario, 'SIGKILL');
        } catch {
          resolve();
        }
      }, 500);
    }
  });
  await ended;
  const left = [...groups].filter((pgid) => signalGroup(pgid, 'SIGTERM'));
  if (left.length === 0) return;
  await new Promise((resolve) => setTimeout(resolve, 3000));
  for (const pgid of left) signalGroup(pgid, 'SIGKILL');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await watch(Number(process.argv[2]), Number(process.argv[3]));
}
