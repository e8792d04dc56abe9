// The real shell under a virtual display: windows, the asset origin, the bridge.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { assetOrigin, launch } from './lib/shell.mjs';
import { findWindow, windowState } from './lib/windows.mjs';
import { waitFor } from './lib/processes.mjs';

let planner;

before(async () => {
  planner = await launch();
});

after(async () => {
  await planner?.stop();
});

test('the main window is shown maximized with the product name as its title', async () => {
  const id = await findWindow(planner.display, 'Velunta');
  const state = await waitFor('the main window maximized', async () => {
    const current = await windowState(planner.display, id);
    return current.states.includes('_NET_WM_STATE_MAXIMIZED_VERT') ? current : null;
  });
  assert.equal(state.viewable, true);
  assert.equal(state.title, 'Velunta');
  assert.ok(state.states.includes('_NET_WM_STATE_MAXIMIZED_HORZ'), state.states.join());
  assert.equal(state.decorated, true);
});

test('the focus window exists hidden, 260 x 400, without a frame', async () => {
  const id = await findWindow(planner.display, 'Tarefa Ativa');
  const state = await windowState(planner.display, id);
  assert.equal(state.viewable, false);
  assert.equal(state.width, 260);
  assert.equal(state.height, 400);
  assert.equal(state.decorated, false);
});

test('both pages come from the asset origin and share local storage', async () => {
  assert.equal(await planner.main.evaluate('location.origin'), assetOrigin);
  assert.equal(await planner.focus.evaluate('location.href'), `${assetOrigin}/task-window`);
  const value = `shared-${Date.now()}`;
  await planner.main.evaluate(`localStorage.setItem('e2e-shared', ${JSON.stringify(value)})`);
  // Each page has a web process of its own; the value reaches the other one a moment later.
  await waitFor(
    'the value in the focus window',
    async () => (await planner.focus.evaluate("localStorage.getItem('e2e-shared')")) === value,
  );
});

test('every route and unknown asset answers the page itself', async () => {
  const answers = await planner.main.evaluate(`(async () => {
    const page = await (await fetch('/index.html')).text();
    const routes = ['/task-window', '/calendar', '/google-callback', '/assets/no-such-file.js'];
    return Promise.all(routes.map(async (route) => {
      const response = await fetch(route);
      return { route, status: response.status, same: (await response.text()) === page,
               type: response.headers.get('content-type') };
    }));
  })()`);
  for (const answer of answers) {
    assert.equal(answer.status, 200, answer.route);
    assert.equal(answer.same, true, answer.route);
    assert.match(answer.type, /^text\/html/, answer.route);
  }
});

test('the page carries the content security policy with the digests of both script modules', async () => {
  const checked = await planner.main.evaluate(`(async () => {
    const policy = (await fetch('/')).headers.get('content-security-policy') ?? '';
    const scriptSources = (policy.split(';').find((part) => part.trim().startsWith('script-src')) ?? '');
    const digests = scriptSources.match(/'sha256-[A-Za-z0-9+/]{43}='/g) ?? [];
    const main = document.querySelector('script[type=module]').src;
    const bytes = await (await fetch(main)).arrayBuffer();
    const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    const own = "'sha256-" + btoa(String.fromCharCode(...hash)) + "'";
    return { digests, own };
  })()`);
  assert.equal(checked.digests.length, 2, checked.digests.join(' '));
  assert.equal(checked.digests[0], checked.own);
});

test('a command name that differs by letter case or a trailing blank is not found', async () => {
  const rejections = await planner.main.evaluate(`Promise.all(['OPEN_URL', 'open_url '].map(
    (name) => window.__velunta.invoke(name, {}).then(() => 'resolved', (error) => error)))`);
  assert.deepEqual(rejections, ['command OPEN_URL not found', 'command open_url  not found']);
});

test('malformed or forged bridge messages are rejected or settled with nothing, and the shell keeps running', async () => {
  const answers = await planner.focus.evaluate(`(async () => {
    const raw = window.webkit.messageHandlers.velunta;
    const settle = (promise) => Promise.resolve(promise).then((value) => String(value), (error) => 'rejected: ' + error);
    // Not from the bridge (no key, not its text): nothing runs, and each settles with nothing.
    const forged = await Promise.all([
      raw.postMessage('not json'),
      raw.postMessage({ kind: 'command', name: 'open_task_window', args: {} }),
      raw.postMessage(JSON.stringify({ key: 'guessed', kind: 'command', name: 'clear_auth_data', args: {} })),
    ].map(settle));
    return [
      ...forged,
      await settle(window.__velunta.invoke('open_url', 5)),
      await settle(window.__velunta.invoke(42)),
    ];
  })()`);
  assert.deepEqual(answers, [
    'undefined',
    'undefined',
    'undefined',
    'rejected: malformed bridge message: `args` must be an object',
    'rejected: malformed bridge message: `name` must be a non-empty string',
  ]);
  assert.equal(planner.shell.running(), true);
  const still = await planner.main.evaluate(
    "window.__velunta.invoke('open_url', {}).then(() => 'resolved', (error) => error)",
  );
  assert.equal(still, 'missing argument `url` for command `open_url`');
});

test('arguments the bridge cannot send are refused with a reason, and the call settles', async () => {
  const refusals = await planner.main.evaluate(`(async () => {
    const deep = {};
    let inner = deep;
    for (let i = 0; i < 50000; i += 1) inner = inner.next = {};
    const looped = {};
    looped.self = looped;
    const cases = [
      { url: 'https://example.com', onOpen: () => {} },
      { url: Symbol('url') },
      { url: document.body },
      { size: 10n },
      deep,
      looped,
    ];
    return Promise.all(cases.map((args) =>
      window.__velunta.invoke('open_url', args).then(() => 'resolved', (error) => String(error))));
  })()`);
  const refused = (reason) => `the arguments of open_url cannot be sent to the shell: ${reason}`;
  assert.deepEqual(refusals.slice(0, 5), [
    refused('they hold a function at `onOpen`'),
    refused('they hold a symbol at `url`'),
    refused('they hold a page element at `url`'),
    refused('they hold a BigInt at `size`'),
    refused('they nest too deeply'),
  ]);
  assert.match(refusals[5], /^the arguments of open_url cannot be sent to the shell: .*cyclic/i);
  // Dates and absent members travel as JSON has them.
  const date = await planner.main.evaluate(
    "window.__velunta.invoke('open_url', { url: new Date(0), extra: undefined }).then(() => 'resolved', (error) => String(error))",
  );
  assert.equal(date, 'URL inválida');
});

test('an event emitted in one window reaches the listeners of both', async () => {
  const listen = `window.__velunta.listen('e2e-ping', (payload) => { window.e2eHeard = payload; })
    .then(() => true)`;
  await planner.main.evaluate(listen);
  await planner.focus.evaluate(listen);
  await planner.focus.evaluate("window.__velunta.emit('e2e-ping', { from: 'focus' })");
  for (const page of [planner.main, planner.focus]) {
    const heard = await waitFor('the event', () => page.evaluate('window.e2eHeard ?? null'));
    assert.deepEqual(heard, { from: 'focus' });
  }
});

test('the focus window, once shown, stays above others and has no taskbar entry', async () => {
  const opened = await planner.main.evaluate(`window.__velunta.invoke('open_task_window', {
      taskData: { title: 'e2e', time_remaining: 5, progress: 0, event_type: 'Trabalho' } })
    .then(() => 'opened', (error) => error)`);
  assert.equal(opened, 'opened');
  const id = await findWindow(planner.display, 'Tarefa Ativa');
  const state = await waitFor('the focus window shown', async () => {
    const current = await windowState(planner.display, id);
    return current.viewable ? current : null;
  });
  assert.ok(state.states.includes('_NET_WM_STATE_ABOVE'), state.states.join());
  assert.ok(state.states.includes('_NET_WM_STATE_SKIP_TASKBAR'), state.states.join());
  assert.equal(state.decorated, false);
});
