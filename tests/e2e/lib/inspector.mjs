// A small client of WebKit's remote inspector: lists the inspectable pages and evaluates script
// in one of them.
import { createRequire } from 'node:module';

// The web project's dependencies carry the WebSocket client.
const require = createRequire(new URL('../../../web/package.json', import.meta.url));
const WebSocket = require('ws');

/** The pages the inspector offers: [{ title, url, socket }]. */
export async function listPages(port) {
  const response = await fetch(`http://127.0.0.1:${port}/`);
  const html = await response.text();
  const pages = [];
  const row =
    /<div class="targetname">([^<]*)<\/div><div class="targeturl">([^<]*)<\/div>.*?'(\/socket\/[^']+)'/gs;
  for (const match of html.matchAll(row)) {
    pages.push({ title: match[1], url: match[2], socket: match[3] });
  }
  return pages;
}

export class PageSession {
  static async connect(port, socketPath, timeoutMs = 10000) {
    const socket = new WebSocket(`ws://127.0.0.1:${port}${socketPath}`);
    const session = new PageSession(socket, socketPath);
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    await session.#waitForTarget(timeoutMs);
    return session;
  }

  #socket;
  #targetId = null;
  #targetWaiters = [];
  #nextId = 1;
  #pending = new Map();
  #onEvent = null;

  constructor(socket, socketPath) {
    this.#socket = socket;
    this.socketPath = socketPath;
    socket.on('message', (data) => this.#receive(JSON.parse(String(data))));
  }

  #receive(message) {
    if (message.method === 'Target.targetCreated') {
      this.#targetId = message.params.targetInfo.targetId;
      for (const wake of this.#targetWaiters.splice(0)) wake();
    } else if (message.method === 'Target.dispatchMessageFromTarget') {
      const inner = JSON.parse(message.params.message);
      if (inner.id === undefined) this.#onEvent?.(inner);
      const waiter = inner.id !== undefined && this.#pending.get(inner.id);
      if (waiter) {
        this.#pending.delete(inner.id);
        waiter(inner);
      }
    }
  }

  #waitForTarget(timeoutMs) {
    if (this.#targetId) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the inspector offered no page target')), timeoutMs);
      this.#targetWaiters.push(() => {
        clearTimeout(timer);
        resolve();
      });
    });
  }

  #send(method, params, timeoutMs) {
    const id = this.#nextId++;
    const message = JSON.stringify({ id, method, params });
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.#pending.delete(id);
        reject(new Error(`${method} got no answer in ${timeoutMs} ms`));
      }, timeoutMs);
      this.#pending.set(id, (answer) => {
        clearTimeout(timer);
        resolve(answer);
      });
      this.#socket.send(
        JSON.stringify({
          id,
          method: 'Target.sendMessageToTarget',
          params: { targetId: this.#targetId, message },
        }),
      );
    });
  }

  /** Evaluates `expression` in the page, waits for it if it is a promise, and answers its JSON value. */
  async evaluate(expression, timeoutMs = 10000) {
    const started = await this.#send(
      'Runtime.evaluate',
      { expression: `Promise.resolve((() => (${expression}))())`, returnByValue: false },
      timeoutMs,
    );
    const promise = readResult(started);
    const settled = await this.#send(
      'Runtime.awaitPromise',
      { promiseObjectId: promise.objectId, returnByValue: true },
      timeoutMs,
    );
    return readResult(settled).value;
  }

  /**
   * Evaluates `expression` and answers its JSON value in one round trip, without waiting for a
   * promise: for a step that ends the document, such as a reload, which can tear down a promise
   * before a second round trip has read it.
   */
  async evaluateNow(expression, timeoutMs = 10000) {
    const answer = await this.#send('Runtime.evaluate', { expression, returnByValue: true }, timeoutMs);
    return readResult(answer).value;
  }

  /**
   * The addresses of the script files the page has parsed so far: the Debugger domain reports
   * every script it already holds as it is enabled, and is disabled again at once.
   */
  async parsedScriptFiles(timeoutMs = 10000) {
    const files = new Set();
    this.#onEvent = (event) => {
      if (event.method === 'Debugger.scriptParsed' && event.params.url) files.add(event.params.url);
    };
    try {
      const answer = await this.#send('Debugger.enable', {}, timeoutMs);
      if (answer.error) throw new Error(`Debugger.enable failed: ${answer.error.message}`);
      await this.#send('Debugger.disable', {}, timeoutMs);
    } finally {
      this.#onEvent = null;
    }
    return [...files];
  }

  /** Has the page's engine collect its garbage now (the inspector's Heap domain). */
  async collectGarbage(timeoutMs = 10000) {
    const answer = await this.#send('Heap.gc', {}, timeoutMs);
    if (answer.error) throw new Error(`Heap.gc failed: ${answer.error.message}`);
  }

  /** The page's script heap as the inspector's Heap domain describes it (nodes, class names…). */
  async heapSnapshot(timeoutMs = 60000) {
    const answer = await this.#send('Heap.snapshot', {}, timeoutMs);
    if (answer.error) throw new Error(`Heap.snapshot failed: ${answer.error.message}`);
    return JSON.parse(answer.result.snapshotData);
  }

  close() {
    this.#socket.close();
  }
}

function readResult(answer) {
  if (answer.error) throw new Error(`evaluation failed: ${answer.error.message}`);
  const { result, wasThrown } = answer.result;
  if (wasThrown) throw new Error(`the page threw: ${result.description ?? JSON.stringify(result)}`);
  return result;
}
