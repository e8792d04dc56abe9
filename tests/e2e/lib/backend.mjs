// The stand-in backend on the port the shell and the page are built to call, with an empty
// in-memory database and its test controls on.
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';

import { firstLine, started, stopped } from './processes.mjs';
import { shellExecutable } from './shell.mjs';

export const backendPort = 3000;
export const backendOrigin = `http://localhost:${backendPort}`;

/** The built backend: VELUNTA_LOCALBACKEND, else the one in the shell's build folder. */
export function backendExecutable() {
  if (process.env.VELUNTA_LOCALBACKEND) return resolve(process.env.VELUNTA_LOCALBACKEND);
  const beside = join(dirname(shellExecutable()), '..', 'localbackend', 'velunta-localbackend');
  if (!existsSync(beside)) throw new Error(`no backend at ${beside}; set VELUNTA_LOCALBACKEND`);
  return beside;
}

// What the backend prints on standard output once both its ports listen, and on standard error
// when its port is taken.
const readyLine = 'API on http://127.0.0.1:';
const portTaken = 'cannot listen on';

/**
 * Starts the backend and waits for the line it prints once it listens, however long a busy
 * machine makes that take. The port is fixed, so another run that holds it is waited out; any
 * other early end fails at once with the backend's output. `boundMs` is only there so that a
 * backend that neither gets ready nor ends still fails the scenario with a clear message.
 * Answers { url, log(), request(method, path, body, token), stop() }.
 */
export async function startBackend({ boundMs = 180000 } = {}) {
  const executable = backendExecutable();
  const args = ['--port', String(backendPort), '--consent-port', '0', '--db', ':memory:', '--test-mode'];
  const deadline = Date.now() + boundMs;
  let child;
  for (;;) {
    child = started(executable, args);
    let timer;
    const bound = new Promise((resolve, reject) => {
      const fail = () =>
        reject(new Error(`the backend was not ready on port ${backendPort} within ${boundMs / 1000} s:\n${child.output}`));
      timer = setTimeout(fail, Math.max(0, deadline - Date.now()));
    });
    try {
      const line = await Promise.race([firstLine(child, 'the backend', child.stdout), bound]);
      if (!line.includes(readyLine)) throw new Error(`the backend said something unexpected:\n${child.output}`);
      break;
    } catch (error) {
      const output = child.output;
      await stopped(child);
      if (!output.includes(portTaken) || Date.now() >= deadline) throw error;
      await new Promise((resolve) => setTimeout(resolve, 200));
    } finally {
      clearTimeout(timer);
    }
  }

  // The whole access log, kept here: the child's own output keeps only its latest part.
  const lines = [];
  let partial = '';
  child.stderr.on('data', (chunk) => {
    const parts = (partial + chunk).split('\n');
    partial = parts.pop();
    for (const line of parts) {
      if (line.startsWith('localbackend: ')) lines.push(line.slice('localbackend: '.length));
    }
  });

  const url = `http://127.0.0.1:${backendPort}`;
  return {
    url,
    /** The access log so far: one "METHOD /path STATUS" a line. */
    log() {
      return [...lines];
    },
    async request(method, path, body, token) {
      const headers = {};
      if (body !== undefined) headers['Content-Type'] = 'application/json';
      if (token) headers.Authorization = `Bearer ${token}`;
      const response = await fetch(url + path, {
        method,
        headers,
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      const text = await response.text();
      return { status: response.status, body: text ? JSON.parse(text) : null };
    },
    async stop() {
      await stopped(child);
    },
  };
}
