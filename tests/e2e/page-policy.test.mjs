// What a page may do beyond the bridge, in the real engine: the permissions it asks for, where
// it may navigate, and a drag asked for by a window that is not on screen.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { assetOrigin, launch } from './lib/shell.mjs';
import { waitFor, x } from './lib/processes.mjs';
import { findWindow, windowState } from './lib/windows.mjs';

let planner;
let foreign;
const foreignRequests = [];

before(async () => {
  foreign = createServer((request, response) => {
    foreignRequests.push(request.url);
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end('<title>Elsewhere</title><p>another host</p>');
  });
  await new Promise((resolve) => foreign.listen(0, '127.0.0.1', resolve));
  planner = await launch();
});

after(async () => {
  await planner?.stop();
  foreign?.closeAllConnections();
  await new Promise((resolve) => foreign?.close(resolve));
});

function windows() {
  return [
    ['main', planner.main],
    ['task-window', planner.focus],
  ];
}

test('asking for the notification permission on a click answers the permission the page holds', async () => {
  // The engine asks only on a user's gesture: a real click on a button that covers the page.
  await planner.main.evaluate(`(() => {
    const button = document.createElement('button');
    button.style.cssText = 'position: fixed; inset: 0; z-index: 2147483647';
    button.onclick = () => {
      button.remove();
      Notification.requestPermission().then((answer) => { window.e2eAsked = answer; });
    };
    document.body.append(button);
    return true;
  })()`);
  await x(planner.display, 'xdotool', ['mousemove', '640', '400', 'click', '1']);
  const asked = await waitFor('the answer to the request', () =>
    planner.main.evaluate('window.e2eAsked ?? null'),
  );
  assert.equal(asked, 'granted');
  assert.equal(await planner.main.evaluate('Notification.permission'), 'granted');
});

/** Asks for capture devices in `page`; answers the tracks' kinds or the refusal's name. */
function askForDevices(page, constraints) {
  return page.evaluate(`navigator.mediaDevices.getUserMedia(${JSON.stringify(constraints)}).then(
    (stream) => {
      const kinds = stream.getTracks().map((track) => track.kind);
      stream.getTracks().forEach((track) => track.stop());
      return { kinds };
    },
    (error) => ({ refused: error.name }))`);
}

// The engine holds a hidden page's requests until it is shown: the main window asks.
test('the page may use the microphone, but not the camera or the screen', async () => {
  for (const [label, page] of [['main', planner.main]]) {
    assert.deepEqual(await askForDevices(page, { audio: true }), { kinds: ['audio'] }, label);
    assert.deepEqual(await askForDevices(page, { video: true }), { refused: 'NotAllowedError' }, label);
    assert.deepEqual(
      await askForDevices(page, { audio: true, video: true }),
      { refused: 'NotAllowedError' },
      label,
    );
    const screen = await page.evaluate(`navigator.mediaDevices.getDisplayMedia
      ? navigator.mediaDevices.getDisplayMedia({ video: true }).then(() => 'shared', (error) => error.name)
      : 'absent'`);
    assert.notEqual(screen, 'shared', label);
  }
});

test('a voice note records from the microphone as audio/mp4', async () => {
  const recorded = await planner.main.evaluate(`(async () => {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    const recorder = new MediaRecorder(stream, { mimeType: 'audio/mp4' });
    const chunks = [];
    recorder.ondataavailable = (event) => chunks.push(event.data);
    const stopped = new Promise((resolve) => { recorder.onstop = resolve; });
    recorder.start();
    await new Promise((resolve) => setTimeout(resolve, 500));
    recorder.stop();
    await stopped;
    stream.getTracks().forEach((track) => track.stop());
    const blob = new Blob(chunks, { type: recorder.mimeType });
    return { type: blob.type, size: blob.size };
  })()`);
  assert.match(recorded.type, /^audio\/mp4/);
  assert.ok(recorded.size > 0, JSON.stringify(recorded));
});

test('neither window navigates away from the asset origin', async () => {
  const { port } = foreign.address();
  for (const [label, page] of windows()) {
    const before = await page.evaluate('location.href');
    await page.evaluate(`(location.href = 'http://127.0.0.1:${port}/${label}', true)`);
    // A link the user follows is refused the same way.
    await page.evaluate(`(() => {
      const link = document.createElement('a');
      link.href = 'http://127.0.0.1:${port}/link-${label}';
      document.body.append(link);
      link.click();
      link.remove();
      return true;
    })()`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal(await page.evaluate('location.href'), before, label);
    assert.ok(before.startsWith(`${assetOrigin}/`), before);
  }
  assert.deepEqual(foreignRequests, []);
});

test('a drag asked for by the hidden focus window does nothing', async () => {
  const focusId = await findWindow(planner.display, 'Tarefa Ativa');
  assert.equal((await windowState(planner.display, focusId)).viewable, false);
  const answer = await planner.focus.evaluate(
    "window.__velunta.op('window.start_dragging').then((value) => ({ value: value ?? null }), (error) => ({ error: String(error) }))",
  );
  assert.deepEqual(answer, { value: null });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.doesNotMatch(planner.shell.output(), /CRITICAL/);
  assert.equal((await windowState(planner.display, focusId)).viewable, false);
});
