// A scenario or a benchmark stopped from outside midway (a signal, as a caller's time limit or a
// Ctrl+C sends) leaves none of what it started running: the planner, its engine processes, the
// stand-in backend, the keyring, the display.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { test } from 'node:test';

import { waitFor } from './lib/processes.mjs';
import { shellExecutable } from './lib/shell.mjs';

const root = resolve(import.meta.dirname, '../..');
const build = dirname(dirname(shellExecutable()));

/** The processes whose environment carries `mark`: [{ pid, exe, args }]. */
function marked(mark) {
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      if (!readFileSync(`/proc/${name}/environ`, 'latin1').includes(`VELUNTA_RUN_MARK=${mark}\0`)) continue;
      found.push({
        pid: Number(name),
        exe: readlinkSync(`/proc/${name}/exe`),
        args: readFileSync(`/proc/${name}/cmdline`, 'utf8').split('\0').join(' ').trim(),
      });
    } catch {
      // gone meanwhile, or a kernel thread
    }
  }
  return found;
}

/**
 * Starts `command`, waits until the planner it starts is running, sends `command` SIGTERM and
 * answers what of it is still running once it has had time to end everything.
 */
async function stoppedMidway(command, args, env = {}) {
  const mark = randomUUID();
  /** @type {NodeJS.ProcessEnv} */
  const childEnv = { ...process.env, ...env, VELUNTA_RUN_MARK: mark };
  // Run as a caller would, not as a file of this runner.
  delete childEnv.NODE_TEST_CONTEXT;
  const child = spawn(command, args, {
    cwd: root,
    env: childEnv,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const keep = (chunk) => {
    output = (output + chunk).slice(-8000);
  };
  child.stdout.on('data', keep);
  child.stderr.on('data', keep);
  const exited = new Promise((resolveExit) => child.once('exit', resolveExit));
  const shell = shellExecutable();
  try {
    await waitFor(
      'the planner it starts',
      () => {
        if (child.exitCode !== null) throw new Error(`it ended first:\n${output}`);
        return marked(mark).some((process) => process.exe === shell);
      },
      180000,
    );
  } catch (error) {
    child.kill('SIGKILL');
    throw error;
  }
  assert.ok(marked(mark).length > 3, 'the planner, its engine processes and its helpers run');
  child.kill('SIGTERM');
  await exited;
  // The reaper gives what it ends three seconds before it kills it.
  return waitFor('nothing left', () => marked(mark).length === 0, 15000).then(
    () => [],
    () => marked(mark),
  );
}

const cases = [
  ["a scenario run by node's test runner", process.execPath, ['--test', 'tests/e2e/shell.test.mjs']],
  ['a scenario run by itself', process.execPath, ['tests/e2e/shell.test.mjs']],
  ['a benchmark', `${root}/bench/idle/run`, [], { VELUNTA_BENCH_QUICK: '1', VELUNTA_BENCH_BUILD_DIR: build }],
];

for (const [name, command, args, env] of cases) {
  test(`${name} stopped with SIGTERM midway leaves nothing running`, async () => {
    const left = await stoppedMidway(command, args, env);
    assert.deepEqual(
      left.map(({ args: commandLine }) => commandLine),
      [],
    );
  });
}
