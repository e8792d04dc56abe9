// A small server on the port the shell is built to call, in front of a backend elsewhere: it
// passes every request on and can hold an answer back, pass a request on late, change an answer's
// body, or be away (its port closed) for a while, as an unsteady network or backend would.
import { request as httpRequest, createServer } from 'node:http';

import { listenOnBackendPort } from './backend.mjs';

/** Starts the proxy in front of the backend at `target` (its url). It listens once up() is called. */
export function startProxy(target) {
  const upstream = new URL(target);
  const rules = [];
  const sockets = new Set();
  const timers = new Set();
  let server = null;

  const ruleFor = (method, path) => {
    const index = rules.findIndex((rule) => rule.method === method && rule.path.test(path));
    if (index < 0) return null;
    const rule = rules[index];
    if (rule.times !== Infinity && --rule.times === 0) rules.splice(index, 1);
    return rule;
  };

  const forward = (incoming, body) =>
    new Promise((resolve, reject) => {
      const headers = { ...incoming.headers, host: upstream.host };
      const outgoing = httpRequest(
        {
          host: upstream.hostname,
          port: upstream.port,
          method: incoming.method,
          path: incoming.url,
          headers,
        },
        (answer) => {
          const chunks = [];
          answer.on('data', (chunk) => chunks.push(chunk));
          answer.on('end', () =>
            resolve({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(chunks) }),
          );
          answer.on('error', reject);
        },
      );
      outgoing.on('error', reject);
      outgoing.end(body);
    });

  const wait = (ms) =>
    new Promise((resolve) => {
      const timer = setTimeout(() => {
        timers.delete(timer);
        resolve();
      }, ms);
      timers.add(timer);
    });

  const handle = (incoming, outgoing) => {
    const chunks = [];
    incoming.on('data', (chunk) => chunks.push(chunk));
    incoming.on('end', async () => {
      try {
        const rule = ruleFor(incoming.method, incoming.url.split('?')[0]);
        // A backend slow to take the request: it does the work only once the wait is over.
        if (rule?.delayMs) await wait(rule.delayMs);
        const answer = await forward(incoming, Buffer.concat(chunks));
        let body = answer.body;
        if (rule?.reshape)
          body = Buffer.from(JSON.stringify(rule.reshape(JSON.parse(body.toString('utf8')))));
        // The backend has done the work; only its answer is late.
        if (rule?.holdMs) await wait(rule.holdMs);
        const headers = { ...answer.headers, 'content-length': String(body.length) };
        delete headers['transfer-encoding'];
        outgoing.writeHead(answer.status, headers);
        outgoing.end(body);
      } catch {
        outgoing.destroy();
      }
    });
    // A page that gave up closes its side; nothing to do about it.
    outgoing.on('error', () => {});
  };

  return {
    /** Holds the answers of the next `times` requests of `method` on a path matching `path`. */
    hold(method, path, holdMs, { times = 1 } = {}) {
      rules.push({ method, path, holdMs, times });
    },
    /**
     * Passes the next `times` requests of `method` on a path matching `path` on only after
     * `delayMs`, so that the backend does their work late, then answers at once.
     */
    delay(method, path, delayMs, { times = 1 } = {}) {
      rules.push({ method, path, delayMs, times });
    },
    /** Answers requests of `method` on a path matching `path` with `reshape` of the backend's body. */
    reshape(method, path, reshape, { times = Infinity } = {}) {
      rules.push({ method, path, reshape, times });
    },
    clear() {
      rules.splice(0);
    },
    /** Opens the port. */
    async up() {
      server = createServer(handle);
      server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
      });
      await listenOnBackendPort(server);
    },
    /** Closes the port and every connection: the backend is away. */
    async down() {
      if (!server) return;
      const closing = new Promise((resolve) => server.close(resolve));
      for (const socket of sockets) socket.destroy();
      await closing;
      server = null;
    },
    async stop() {
      for (const timer of timers) clearTimeout(timer);
      timers.clear();
      await this.down();
    },
  };
}
