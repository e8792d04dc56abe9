// What both pages stand on in the real engine: events between the windows, desktop
// notifications, and the theme's selector and container rules.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launch } from './lib/shell.mjs';
import { startSessionBus } from './lib/notifications.mjs';
import { waitFor } from './lib/processes.mjs';

let bus;
let planner;
let notifications;

before(async () => {
  bus = await startSessionBus();
  planner = await launch({ env: bus.env });
  notifications = await bus.startNotifications(planner.display);
});

after(async () => {
  await planner?.stop();
  await bus?.stop();
});

function windows() {
  return [
    ['main', planner.main],
    ['task-window', planner.focus],
  ];
}

test('a task-completed event from either window reaches the listeners of both', async () => {
  for (const [, page] of windows()) {
    await page.evaluate(`window.__velunta.listen('task-completed', (payload) => {
      (window.e2eCompleted ??= []).push(payload);
    }).then(() => true)`);
  }
  for (const [sender, page] of windows()) {
    const payload = {
      taskId: `task-from-${sender}`,
      taskTitle: 'Revisar relatório',
      status: 'Completed',
      completedAt: '2025-03-14T15:09:26.000Z',
    };
    await page.evaluate(`window.__velunta.emit('task-completed', ${JSON.stringify(payload)})`);
    for (const [label, listener] of windows()) {
      const heard = await waitFor(`the event from ${sender} in ${label}`, () =>
        listener.evaluate(
          `(window.e2eCompleted ?? []).find((payload) => payload.taskId === ${JSON.stringify(payload.taskId)}) ?? null`,
        ),
      );
      assert.deepEqual(heard, payload, `${sender} -> ${label}`);
    }
  }
});

test('each page holds the notification permission and its notifications reach the desktop', async () => {
  for (const [label, page] of windows()) {
    assert.equal(await page.evaluate('Notification.permission'), 'granted', label);
    const body = `Sua tarefa terminou (${label})`;
    const shown = await page.evaluate(`new Promise((resolve) => {
      const notification = new Notification('Tempo esgotado', { body: ${JSON.stringify(body)} });
      notification.onshow = () => resolve('shown');
      notification.onerror = () => resolve('error');
    })`);
    assert.equal(shown, 'shown', label);
    const received = await waitFor(`the notification from ${label} on the bus`, () =>
      notifications.received().find((call) => call.body === body),
    );
    assert.equal(received.summary, 'Tempo esgotado', label);
  }
});

test('the focus window page shows through where its card is not', async () => {
  const styles = await planner.focus.evaluate(`(() => {
    const read = () => {
      const body = getComputedStyle(document.body);
      const root = getComputedStyle(document.getElementById('root'));
      return { body: [body.backgroundColor, body.pointerEvents], root: [root.backgroundColor, root.pointerEvents] };
    };
    const marked = document.querySelector('[data-task-window]');
    const marker = marked ?? document.getElementById('root').appendChild(document.createElement('div'));
    marker.setAttribute('data-task-window', '');
    const card = marker.appendChild(document.createElement('section'));
    const withMarker = { ...read(), marker: getComputedStyle(marker).pointerEvents,
                         card: getComputedStyle(card).pointerEvents };
    card.remove();
    if (marked) {
      return { withMarker, withoutMarker: null };
    }
    marker.remove();
    return { withMarker, withoutMarker: read() };
  })()`);
  const transparent = 'rgba(0, 0, 0, 0)';
  assert.deepEqual(styles.withMarker, {
    body: [transparent, 'none'],
    root: [transparent, 'none'],
    marker: 'none',
    card: 'auto',
  });
  // The rule keys on the marker: without it the page takes the pointer again.
  if (styles.withoutMarker) {
    assert.equal(styles.withoutMarker.body[1], 'auto');
    assert.equal(styles.withoutMarker.root[1], 'auto');
  }
});

/**
 * Lays out, in the main page, one event card per width (each made by `cardScript`, the source of
 * a function of the card that adds the child to read and answers it) and answers the child's
 * computed display at each width.
 */
function displaysByCardWidth(widths, cardClass, cardScript) {
  return planner.main.evaluate(`(() => {
    const host = document.body.appendChild(document.createElement('div'));
    host.style.cssText = 'position: absolute; left: 0; top: 0;';
    const childOf = ${cardScript};
    const display = (width) => {
      const card = host.appendChild(document.createElement('div'));
      card.className = ${JSON.stringify(cardClass)};
      card.style.width = width + 'px';
      return getComputedStyle(childOf(card)).display;
    };
    const answer = Object.fromEntries(${JSON.stringify(widths)}.map((width) => [width, display(width)]));
    host.remove();
    return answer;
  })()`);
}

test('an event card hides its inline time when it is 160 px wide or narrower', async () => {
  const shown = await displaysByCardWidth(
    [150, 160, 161, 200],
    'event-card',
    `(card) => {
      const time = card.appendChild(document.createElement('span'));
      time.className = 'event-time-inline';
      time.textContent = '09:00 - 10:00';
      return time;
    }`,
  );
  assert.deepEqual(shown, {
    150: 'none',
    160: 'none',
    161: 'inline',
    200: 'inline',
  });
});

test('each page knows how the engine draws it: the see-through focus window always on the CPU', async () => {
  const drawing = async (page) =>
    page.evaluate('[window.__velunta.drawing, document.documentElement.dataset.drawing]');
  assert.deepEqual(await drawing(planner.focus), ['cpu', 'cpu']);
  const [told, marked] = await drawing(planner.main);
  assert.ok(['cpu', 'engine'].includes(told), told);
  assert.equal(marked, told);
});
