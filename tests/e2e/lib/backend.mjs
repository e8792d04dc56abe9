// The stand-in backend on the port the shell and the page are built to call, with an empty
// in-memory database and its test controls on.
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';

import { started, stopped, waitFor } from './processes.mjs';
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

/**
 * Starts the backend and waits until it answers. The port is fixed, so another run that holds it
 * is waited out rather than failed on. Answers { url, log(), request(method, path, body, token), stop() }.
 */
export async function startBackend({ timeoutMs = 60000 } = {}) {
  const executable = backendExecutable();
  const args = ['--port', String(backendPort), '--consent-port', '0', '--db', ':memory:', '--test-mode'];
  let child;
  await waitFor(
    `the backend on port ${backendPort}`,
    async () => {
      if (!child) child = started(executable, args);
      if (child.output.includes('API on http://127.0.0.1:')) return true;
      if (child.exitCode !== null || child.signalCode !== null) {
        // Most likely the port is taken; start again once it may be free.
        child = undefined;
      }
      return false;
    },
    timeoutMs,
    200,
  ).catch(async (error) => {
    const output = child?.output ?? '';
    await stopped(child);
    throw new Error(`${error.message}\n${output}`);
  });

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
