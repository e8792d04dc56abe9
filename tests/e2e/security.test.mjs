// What the pages may load and call: the content security policy as the engine enforces it, and
// the permission table of framework operations per window.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { backendOrigin, listenOnBackendPort } from './lib/backend.mjs';
import { launch } from './lib/shell.mjs';
import { findWindow, windowState } from './lib/windows.mjs';
import { waitFor } from './lib/processes.mjs';

let planner;
let backend;
let foreign;

/** A loopback HTTP server that answers every request with `answer` and records the paths asked for. */
function recordingServer(answer) {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    const [type, body] = answer(request.url);
    response.writeHead(200, { 'content-type': type, 'access-control-allow-origin': '*' });
    response.end(body);
  });
  return { server, requests };
}

function listen(server, port, host) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen({ port, host, ipv6Only: false }, () => resolve(server.address().port));
  });
}

before(async () => {
  // A stand-in on the backend's own origin, which the policy lets the page call.
  backend = recordingServer(() => ['application/json', '{"answer":"backend"}']);
  await listenOnBackendPort(backend.server);
  foreign = recordingServer((path) =>
    path.endsWith('.js')
      ? ['text/javascript', 'window.e2eForeignScriptRan = true;']
      : ['text/html', '<script>parent.e2eFramed = true</script>'],
  );
  foreign.port = await listen(foreign.server, 0, '127.0.0.1');
  planner = await launch();
});

after(async () => {
  await planner?.stop();
  for (const { server } of [backend, foreign].filter(Boolean)) {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
});

function windows() {
  return [
    ['main', planner.main],
    ['task-window', planner.focus],
  ];
}

/** Tries, in the page, each kind of content the policy must keep out, and records the violations. */
function tryForbiddenContent(page, origin) {
  return page.evaluate(`(async () => {
    const report = { violations: [], fetch: null };
    document.addEventListener('securitypolicyviolation', (event) => {
      report.violations.push({ directive: event.effectiveDirective || event.violatedDirective,
                               blocked: event.blockedURI });
    });
    window.e2eSecurity = report;
    const inline = document.createElement('script');
    inline.textContent = 'window.e2eInlineScriptRan = true;';
    document.head.append(inline);
    const script = document.createElement('script');
    script.src = '${origin}/x.js';
    document.head.append(script);
    const frame = document.createElement('iframe');
    frame.src = '${origin}/frame.html';
    document.body.append(frame);
    const object = document.createElement('object');
    object.type = 'text/html';
    object.data = '${origin}/object.html';
    document.body.append(object);
    report.fetch = await fetch('${origin}/data').then((response) => 'answered ' + response.status,
                                                      (error) => 'failed: ' + error);
    return true;
  })()`);
}

test('each page refuses inline and foreign scripts, frames, objects and fetches to other hosts', async () => {
  const origin = `http://127.0.0.1:${foreign.port}`;
  for (const [label, page] of windows()) {
    await tryForbiddenContent(page, origin);
    const expected = [
      ['script-src', 'inline'],
      ['script-src', `${origin}/x.js`],
      ['frame-src', `${origin}/frame.html`],
      ['object-src', `${origin}/object.html`],
      ['connect-src', `${origin}/data`],
    ];
    const report = await waitFor(
      `every refusal in ${label}`,
      async () => {
        const current = await page.evaluate('window.e2eSecurity');
        // A refused frame or object may be reported by its origin alone.
        const seen = (directive, blocked) =>
          current.violations.some(
            (v) =>
              v.directive.startsWith(directive) &&
              (v.blocked === blocked || blocked.startsWith(`${v.blocked}/`)),
          );
        return current.fetch !== null && expected.every(([directive, blocked]) => seen(directive, blocked))
          ? current
          : null;
      },
      10000,
    ).catch(async (error) => {
      const current = await page.evaluate('window.e2eSecurity');
      throw new Error(`${error.message}\n${JSON.stringify(current, null, 2)}`);
    });
    assert.match(report.fetch, /^failed: /, label);
    const ran = await page.evaluate(
      '[window.e2eInlineScriptRan, window.e2eForeignScriptRan, window.e2eFramed].map(Boolean)',
    );
    assert.deepEqual(ran, [false, false, false], label);
  }
  // Nothing was even asked of the other host.
  assert.deepEqual(foreign.requests, []);
});

test('each page reaches the backend origin and the system commands', async () => {
  for (const [label, page] of windows()) {
    const path = `/e2e-policy-check/${label}`;
    const answer = await page.evaluate(
      `fetch('${backendOrigin}${path}').then((response) => response.json(), (error) => 'failed: ' + error)`,
    );
    assert.deepEqual(answer, { answer: 'backend' }, label);
    assert.ok(backend.requests.includes(path), label);
    const authenticated = await page.evaluate(
      "window.__velunta.invoke('is_authenticated').then((value) => ({ value }), (error) => ({ error: String(error) }))",
    );
    assert.deepEqual(authenticated, { value: false }, label);
  }
});

/** Calls a framework operation in `page`; answers { value } or { error }. */
function op(page, operation, args = {}) {
  return page.evaluate(
    `window.__velunta.op(${JSON.stringify(operation)}, ${JSON.stringify(args)})
       .then((value) => ({ value: value ?? null }), (error) => ({ error: String(error) }))`,
    30000,
  );
}

test('the focus window may not look for updates, but may use events and notifications', async () => {
  assert.deepEqual(await op(planner.focus, 'updater.check'), {
    error: 'operation updater.check is not allowed in the window `task-window`',
  });

  const listening = await op(planner.focus, 'event.listen', { event: 'e2e-permitted' });
  assert.equal(listening.error, undefined, listening.error);
  assert.equal(typeof listening.value, 'number');
  assert.deepEqual(await op(planner.focus, 'event.emit', { event: 'e2e-permitted', payload: { n: 1 } }), {
    value: null,
  });
  assert.deepEqual(await op(planner.focus, 'event.unlisten', { id: listening.value }), { value: null });
  assert.deepEqual(await op(planner.focus, 'notification.permission_state'), { value: 'granted' });
});

test('the main window may look for updates', async () => {
  // The release host is out of reach here: the check is let through and fails at the network.
  const answer = await op(planner.main, 'updater.check');
  assert.match(String(answer.error), /^request to https:\/\/\S+ failed: /, JSON.stringify(answer));
});

test('no page can hide or resize a window through operations', async () => {
  const mainId = await findWindow(planner.display, 'Velunta');
  const calls = [
    ['window.hide', {}],
    ['window.set_size', { width: 300, height: 300 }],
    ['window.set_min_size', { width: 1000, height: 1000 }],
    ['window.close', {}],
  ];
  for (const [label, page] of windows()) {
    for (const [operation, args] of calls) {
      const answer = await op(page, operation, args);
      const refused = `operation ${operation} is not allowed in the window \`${label}\``;
      const unknown = `operation ${operation} not found`;
      assert.ok(
        [refused, unknown].includes(answer.error),
        `${label} ${operation}: ${JSON.stringify(answer)}`,
      );
    }
  }
  const state = await windowState(planner.display, mainId);
  assert.equal(state.viewable, true);
  assert.notEqual(state.width, 300);
  assert.equal(planner.shell.running(), true);
});
