// The stand-in backend on the port the shell and the page are built to call, with an empty
// in-memory database and its test controls on.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

import { firstLine, started, stopped } from './processes.mjs';
import { shellExecutable } from './shell.mjs';

// The backend the shell under test was built to call: CTest hands each scenario the build's
// VELUNTA_BACKEND_URL. The test build has a port of its own, so a planner started with
// scripts/run (port 3000) can stay open while the tests run.
const builtBackend = new URL(process.env.VELUNTA_BACKEND_URL ?? 'http://localhost:3000');
export const backendPort = Number(builtBackend.port || 80);
export const backendOrigin = builtBackend.origin;

/** What a scenario says when the backend's port is held by a program that is not the tests'. */
export function portHeld(port = backendPort) {
  return (
    `port ${port}, which the tests' backend needs, is held by another program: stop that program, ` +
    'or run the tests on another port with VELUNTA_TEST_BACKEND_PORT'
  );
}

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
 * machine makes that take. Scenarios run one at a time and each stops its backend before it
 * ends, so a port in use is held by something else: that fails at once with `portHeld`'s
 * message, as does any other early end, with the backend's output. `boundMs` is only there so
 * that a backend that neither gets ready nor ends still fails the scenario with a clear message.
 * `port` 0 puts it on any free port (for a scenario that puts its own server in front of it).
 * Answers { url, log(), request(method, path, body, token), stop() }.
 */
export async function startBackend({ boundMs = 180000, port = backendPort } = {}) {
  const executable = backendExecutable();
  // Its consent certificate and key go into a scratch folder, never the user's data folder.
  const dataDir = mkdtempSync(join(tmpdir(), 'velunta-e2e-backend-'));
  const args = [
    '--port',
    String(port),
    '--consent-port',
    '0',
    '--db',
    ':memory:',
    '--test-mode',
    '--data-dir',
    dataDir,
  ];
  const child = started(executable, args);
  const stop = async () => {
    await stopped(child);
    rmSync(dataDir, { recursive: true, force: true });
  };
  let timer;
  const bound = new Promise((resolve, reject) => {
    const fail = () =>
      reject(
        new Error(
          `the backend was not ready on port ${backendPort} within ${boundMs / 1000} s:\n${child.output}`,
        ),
      );
    timer = setTimeout(fail, boundMs);
  });
  let listening = port;
  try {
    const line = await Promise.race([firstLine(child, 'the backend', child.stdout), bound]);
    if (!line.includes(readyLine)) throw new Error(`the backend said something unexpected:\n${child.output}`);
    listening = Number(line.slice(line.indexOf(readyLine) + readyLine.length).match(/^\d+/)?.[0] ?? port);
  } catch (error) {
    const output = child.output;
    await stop();
    if (output.includes(portTaken)) throw new Error(portHeld());
    throw error;
  } finally {
    clearTimeout(timer);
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

  const url = `http://127.0.0.1:${listening}`;
  return {
    url,
    /** The access log so far: one "METHOD /path STATUS" a line. */
    log() {
      return [...lines];
    },
    async request(method, path, body, token) {
      /** @type {Record<string, string>} */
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
    stop,
  };
}

/**
 * Puts a scenario's own server (node:http or node:net) on the backend's port, on both loopback
 * addresses as "localhost" may name either. A port in use fails at once with `portHeld`'s message.
 */
export function listenOnBackendPort(server) {
  return new Promise((resolve, reject) => {
    server.once('error', (error) => reject(error.code === 'EADDRINUSE' ? new Error(portHeld()) : error));
    server.listen({ port: backendPort, host: '::', ipv6Only: false }, () => resolve());
  });
}

/**
 * A backend that takes every connection on the backend's port and never answers, so each call
 * ends only at its own time limit. Answers { held (the open connections), stop() }.
 */
export async function startSilentBackend() {
  const held = new Set();
  const server = createServer((socket) => {
    held.add(socket);
    socket.on('close', () => held.delete(socket));
    socket.on('error', () => {});
  });
  await listenOnBackendPort(server);
  return {
    held,
    async stop() {
      for (const socket of held) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
