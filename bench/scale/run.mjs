// The planner on a heavy account against a small one, in the real shell under a virtual display:
// the time to the first rows after signing in, list to grid, key to screen while typing a task,
// frames while wheel-scrolling the task list and while dragging a block, grid back to list, and the
// main web process's memory after signing out and in again with the small account. The timings are
// taken twice: on a quiet machine, and again with a second process keeping every core busy, as a
// user's machine often is. Figures are printed with their ratios beside the budgets
// (bench/common/budget.mjs holds them).
import { existsSync, readFileSync } from 'node:fs';

import { signIn } from '../../tests/e2e/lib/account.mjs';
import { startBackend } from '../../tests/e2e/lib/backend.mjs';
import { mainWebProcess } from '../../tests/e2e/lib/engine-processes.mjs';
import { inputFor } from '../../tests/e2e/lib/input.mjs';
import { startKeyring } from '../../tests/e2e/lib/keyring.mjs';
import { started, stopped, waitFor, x } from '../../tests/e2e/lib/processes.mjs';
import { launch } from '../../tests/e2e/lib/shell.mjs';
import { budgetText, holdToBudget } from '../common/budget.mjs';
import { median, percentile } from '../common/measure.mjs';
import { DRAGGED_TITLE, seededAccount } from './accounts.mjs';
import { installProbes } from './probes.mjs';

const quick = process.env.VELUNTA_BENCH_QUICK === '1';
const heavy = quick ? { tasks: 1500, scheduled: 1000 } : { tasks: 3000, scheduled: 2000 };
const small = { tasks: 10, scheduled: 4 };
const typed = quick ? 'Comprar pão' : 'Comprar pão e leite';
const dragSteps = quick ? 30 : 60;
const wheelTurns = quick ? 15 : 40;
// How long the page is left alone before its memory is read, so that the engine can collect.
const settleMs = quick ? 4000 : 10000;

const loadScript = new URL('./load.mjs', import.meta.url).pathname;

const pause = (ms) => new Promise((done) => setTimeout(done, ms));
// A heavy account on a busy machine can take long; these bounds only keep a stuck run from hanging.
const shortly = 180000;

const residentMb = (pid) => {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
};

const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return {
    median: median(sorted),
    p95: percentile(sorted, 0.95),
    worst: sorted[sorted.length - 1] ?? NaN,
    count: sorted.length,
  };
};

async function main() {
  const backend = await startBackend();
  const keyring = await startKeyring();
  let app;
  let load;
  try {
    const seedStarted = Date.now();
    const accounts = {
      small: await seededAccount(backend, small),
      heavy: await seededAccount(backend, heavy),
    };
    console.log(
      `accounts: small ${small.tasks} tasks, heavy ${heavy.tasks} tasks with ${heavy.scheduled} scheduled this week ` +
        `(made in ${((Date.now() - seedStarted) / 1000).toFixed(1)} s)`,
    );

    app = await launch({ env: keyring.env });
    const input = await inputFor(app, 'main');
    const page = (script, timeoutMs) => app.main.evaluate(script, timeoutMs);
    await page(installProbes);
    let webProcess = await mainWebProcess(app);

    const signInAndWait = async (account) => {
      await page(`(() => {
        localStorage.setItem('intro_carousel_seen_v1:${account.user.id}', 'true');
        localStorage.setItem('calendar_view_mode', 'list');
        localStorage.setItem('day_list_count', '1');
        window.__scale.watch('rows', '[data-testid="task-row"]');
        performance.clearResourceTimings();
        window.__scale.signInAt = performance.now();
        return true;
      })()`);
      await signIn(app, account);
      const shownAt = await waitFor('the first task rows', () => page('window.__scale.shown.rows'), shortly);
      const signInAt = await page('window.__scale.signInAt');
      // How long of that the backend took to hand over the tasks.
      const fetched = await page(`(() => {
        const entry = performance.getEntriesByType('resource').filter((item) => item.name.includes('/tasks/schedules')).at(-1);
        return entry ? entry.responseEnd - entry.startTime : null;
      })()`);
      return { shown: shownAt - signInAt, fetched };
    };

    // Signing out gives the main window a fresh page in an engine process of its own: the
    // figures from then on are that process's.
    const signOut = async () => {
      const before = webProcess;
      await input.click('button[title="Menu"]');
      await input.click({ text: 'Sair', selector: 'button' }, { timeoutMs: shortly });
      await app.followRenewedMain();
      await waitFor(
        'the welcome screen',
        () => page(`document.body.textContent.includes('Bem-vindo(a) ao Velunta')`),
        shortly,
      );
      await page(installProbes);
      webProcess = await mainWebProcess(app);
      await waitFor("the signed-out page's process gone", () => !existsSync(`/proc/${before}`), shortly);
    };

    // What the process holds once the page has been left alone, and once its engine has also
    // collected its garbage: the second says what is still reachable.
    const settledMemory = async () => {
      await pause(settleMs);
      const settled = residentMb(webProcess);
      await app.main.collectGarbage();
      await pause(settleMs);
      const collected = residentMb(webProcess);
      // Each node of the snapshot is four numbers: id, size, class, flags.
      const { nodes } = await app.main.heapSnapshot();
      let heap = 0;
      for (let index = 1; index < nodes.length; index += 4) heap += nodes[index];
      return { settled, collected, heap: heap / 1024 / 1024 };
    };

    const typing = async () => {
      await input.click({ text: 'Nova tarefa', selector: 'button' }, { timeoutMs: shortly });
      await waitFor(
        'the new task field focused',
        () => page(`document.activeElement?.tagName === 'INPUT'`),
        shortly,
      );
      await page('window.__scale.watchKeys()');
      const startedAt = Date.now();
      await input.type(typed, { delayMs: 40 });
      await waitFor(
        'every key drawn',
        () => page('window.__scale.keys.every((key) => key.painted !== null)'),
        shortly,
      );
      const keys = await page('window.__scale.keys');
      const total = Date.now() - startedAt;
      await input.key('Escape');
      return { latency: summary(keys.map((key) => key.painted - key.down)), total };
    };

    const wheel = async () => {
      const area = '[data-testid="backlog-drop-zone"]';
      await input.hover(area, { at: { x: 150, y: 40 }, scroll: false });
      await page('window.__scale.startFrames()');
      for (let turn = 0; turn < wheelTurns; turn += 1) {
        await x(app.display, 'xdotool', ['click', '5']);
        await pause(16);
      }
      await pause(300);
      return summary(await page('window.__scale.stopFrames()'));
    };

    const listToGrid = async () => {
      await page(`(() => {
        window.__scale.watchClicks();
        // The day columns: the grid draws them and the blocks near its view in one go, before its
        // first paint, and a small account may have no block near the hour the grid opens at.
        window.__scale.watch('grid', '[data-day-count] [data-day]', { visible: true });
        return true;
      })()`);
      await input.click('button[title="Visualização em calendário"]');
      const shownAt = await waitFor('the grid', () => page('window.__scale.shown.grid'), shortly);
      const clickedAt = await page('window.__scale.clicks[0]');
      return shownAt - clickedAt;
    };

    // The grid draws only the blocks near its view: the wheel, over the day names, brings the
    // dragged block's hour into view first, as a user would.
    const wheelToDragged = async (account) => {
      const find = `(() => {
        if (document.querySelector('[data-day-count] [data-event-id="${account.draggedTaskId}"]')) return { found: true };
        const label = [...document.querySelectorAll('[data-day-count] span')].find((span) => span.textContent === '10h');
        return { up: label ? label.getBoundingClientRect().top < innerHeight / 2 : true };
      })()`;
      await input.hover('[data-day-count] .sticky', { scroll: false });
      for (let turn = 0; turn < 60; turn += 1) {
        const found = await page(find);
        if (found.found) return;
        await x(app.display, 'xdotool', ['click', found.up ? '4' : '5']);
        await pause(50);
      }
      throw new Error(`no block titled ${DRAGGED_TITLE} in the grid`);
    };

    const dragBlock = async (account) => {
      await wheelToDragged(account);
      const target = `[data-event-id="${account.draggedTaskId}"]`;
      await input.box(target, { timeoutMs: shortly });
      // A point of the block's own body, not of a neighbour drawn over it: on a crowded day the
      // block's share of the column can be only a few pixels wide. In the middle of the grid
      // first, clear of the sticky day names.
      const grip = await page(`new Promise((done) => {
        const block = document.querySelector('${target}');
        block.scrollIntoView({ block: 'center' });
        // Read once the scroll has been drawn.
        requestAnimationFrame(() => requestAnimationFrame(() => {
          const rect = block.getBoundingClientRect();
          for (let y = 8; y < rect.height - 4; y += 4) {
            for (let x = 1; x < rect.width; x += 1) {
              const hit = document.elementFromPoint(rect.x + x, rect.y + y);
              if (hit && block.contains(hit)) return done({ x, y });
            }
          }
          done(null);
        }));
      })`);
      if (!grip) throw new Error(`the block titled ${DRAGGED_TITLE} is covered by others`);
      // Two hours down, or up when the block sits low in the window: the pointer stays on screen.
      const start = await input.point(target, { at: grip, timeoutMs: shortly });
      const dy = start.y + 144 < 760 ? 144 : -144;
      await page('window.__scale.startFrames()');
      // The frames of the move itself; the drop, which saves the block, is timed on its own.
      let moving = [];
      await input.drag(
        target,
        { dx: 0, dy },
        {
          steps: dragSteps,
          pauseMs: 16,
          fromOptions: { at: grip },
          beforeRelease: async () => {
            moving = await page('window.__scale.stopFrames()');
            await page('window.__scale.startFrames()');
          },
        },
      );
      await pause(1000);
      const dropped = await page('window.__scale.stopFrames()');
      return { ...summary(moving), drop: Math.max(...dropped) };
    };

    const gridToList = async () => {
      await page(`(() => {
        window.__scale.watchClicks();
        window.__scale.watch('list', '[data-testid="day-list"]');
        return true;
      })()`);
      await input.click('button[title="Visualização em lista"]');
      const shownAt = await waitFor('the day list back', () => page('window.__scale.shown.list'), shortly);
      const clickedAt = await page('window.__scale.clicks[0]');
      return shownAt - clickedAt;
    };

    const measureAccount = async (account, { memory: withMemory = true } = {}) => {
      const firstRows = await signInAndWait(account);
      const rows = await page(`document.querySelectorAll('[data-testid="task-row"]').length`);
      const elements = await page('document.getElementsByTagName("*").length');
      const memory = withMemory ? await settledMemory() : null;
      const keys = await typing();
      const scroll = await wheel();
      const grid = await listToGrid();
      const drag = await dragBlock(account);
      const list = await gridToList();
      return { firstRows, rows, elements, memory, keys, scroll, grid, drag, list };
    };

    // The small account first, in a fresh planner, for the memory it starts with; its timings are
    // taken in a second round after the heavy one. Each sign-out gives the next round a page of
    // its own, so the two timed rounds each start in a page just loaded by the same warm engine.
    const fresh = await measureAccount(accounts.small);
    await signOut();
    const heavyFigures = await measureAccount(accounts.heavy);
    await signOut();
    const signedOutMemory = await settledMemory();
    const smallFigures = await measureAccount(accounts.small);
    const switchedMemory = smallFigures.memory;

    const ms = (value) => `${value.toFixed(1)} ms`;
    const ratio = (a, b) => (a / b).toFixed(2);
    const held = (figure, budget) => `   (${budgetText(budget)}) ${holdToBudget(figure, budget)}`;
    const line = (label, heavyValue, smallValue, budget) =>
      console.log(
        `${label.padEnd(34)} heavy ${ms(heavyValue).padStart(10)}   small ${ms(smallValue).padStart(10)}   ratio ${ratio(heavyValue, smallValue).padStart(6)}${budget === undefined ? '' : held(heavyValue / smallValue, budget)}`,
      );
    console.log(
      `main web process ${webProcess} (after the last sign-out); rows drawn: heavy ${heavyFigures.rows}, small ${smallFigures.rows}; elements: heavy ${heavyFigures.elements}, small ${smallFigures.elements}`,
    );
    const timings = (title, heavyRound, smallRound) => {
      console.log(title);
      line('first rows after sign-in', heavyRound.firstRows.shown, smallRound.firstRows.shown, 1.5);
      line("  of which the tasks' answer", heavyRound.firstRows.fetched, smallRound.firstRows.fetched);
      line('list -> grid', heavyRound.grid, smallRound.grid, 2);
      line('grid -> list', heavyRound.list, smallRound.list, 2);
      line('key to screen, median', heavyRound.keys.latency.median, smallRound.keys.latency.median, 1.5);
      line('key to screen, worst', heavyRound.keys.latency.worst, smallRound.keys.latency.worst);
      line(`typing ${[...typed].length} keys, whole`, heavyRound.keys.total, smallRound.keys.total);
      console.log('(the small list is too short to scroll: its wheel frames are those of a page at rest)');
      line('wheel scroll frame, median', heavyRound.scroll.median, smallRound.scroll.median);
      line('wheel scroll frame, p95', heavyRound.scroll.p95, smallRound.scroll.p95);
      line('drag frame, median', heavyRound.drag.median, smallRound.drag.median, 1.5);
      line('drag frame, p95', heavyRound.drag.p95, smallRound.drag.p95, 1.5);
      line('drag frame, worst', heavyRound.drag.worst, smallRound.drag.worst);
      line('drop, longest frame', heavyRound.drag.drop, smallRound.drag.drop);
    };
    timings('quiet machine:', heavyFigures, smallFigures);
    const mb = ({ settled, collected, heap }) =>
      `${settled.toFixed(0)} MB, ${collected.toFixed(0)} MB after a collection, script heap ${heap.toFixed(1)} MB`;
    console.log(`main web process memory, settled:`);
    console.log(`  small account, fresh start      ${mb(fresh.memory)}`);
    console.log(`  heavy account                   ${mb(heavyFigures.memory)}`);
    console.log(`  signed out                      ${mb(signedOutMemory)}`);
    console.log(`  small account again             ${mb(switchedMemory)}`);
    console.log(
      `memory after switching to the small account / fresh start with it: ${ratio(switchedMemory.settled, fresh.memory.settled)} ` +
        `(${ratio(switchedMemory.collected, fresh.memory.collected)} after a collection; script heap ${ratio(switchedMemory.heap, fresh.memory.heap)})` +
        held(switchedMemory.settled / fresh.memory.settled, 1.2),
    );

    // The same rounds with every core kept busy; memory is read in the quiet rounds only.
    await signOut();
    load = started(process.execPath, [loadScript]);
    await waitFor('the load running', () => load.output.includes('busy on'), shortly);
    const loadedHeavy = await measureAccount(accounts.heavy, { memory: false });
    await signOut();
    const loadedSmall = await measureAccount(accounts.small, { memory: false });
    await stopped(load);
    load = undefined;
    timings('loaded machine (every core busy):', loadedHeavy, loadedSmall);
  } finally {
    await stopped(load);
    await app?.stop();
    await keyring.stop();
    await backend.stop();
  }
}

main().catch((error) => {
  console.error(`scale: ${error.stack ?? error}`);
  process.exit(1);
});
