// Command round trips: 1,000 sequential calls from the page, p50 and p99, the shell's command
// path (bridge, router, a task on the runtime, the reply posted back) against a bare echo handler
// on the same kind of bridge. Prints both and the p50 ratio. The page's clock is coarse (1 ms),
// so calls are timed in runs of ten and each run gives the mean of its calls.
import { startDisplay } from '../../tests/e2e/lib/processes.mjs';
import { percentile, startProgram } from '../common/measure.mjs';

const [shell, bare, dist, count = '1000'] = process.argv.slice(2);

// open_url without its argument: routed, run as a task, rejected by its argument reader.
const shellLoop = `(async () => {
  const times = [];
  for (let run = 0; run < ${count} / 10; run += 1) {
    const start = performance.now();
    for (let i = 0; i < 10; i += 1) await window.__velunta.invoke('open_url', {}).catch(() => null);
    times.push((performance.now() - start) / 10);
  }
  return times;
})()`;
const bareLoop = `(async () => {
  const times = [];
  for (let run = 0; run < ${count} / 10; run += 1) {
    const start = performance.now();
    for (let i = 0; i < 10; i += 1) {
      await window.webkit.messageHandlers.echo.postMessage({ kind: 'command', name: 'open_url', args: {} });
    }
    times.push((performance.now() - start) / 10);
  }
  return times;
})()`;

async function measure(display, command, args, match, loop) {
  const program = await startProgram(display, command, args, match);
  const times = (await program.page.evaluate(loop, 120000)).sort((a, b) => a - b);
  await program.stop();
  return { p50: percentile(times, 0.5), p99: percentile(times, 0.99) };
}

const display = await startDisplay();
let shellFigures;
let bareFigures;
try {
  shellFigures = await measure(
    display,
    shell,
    [],
    (url) => url.startsWith('velunta://localhost/') && !url.includes('task-window'),
    shellLoop,
  );
  bareFigures = await measure(display, bare, [dist], (url) => url.startsWith('bench://'), bareLoop);
} finally {
  await display.stop();
}
const show = ({ p50, p99 }) => `p50 ${p50.toFixed(3)} ms, p99 ${p99.toFixed(3)} ms`;
console.log(`${count} round trips: shell ${show(shellFigures)}; bare echo ${show(bareFigures)}`);
console.log(`p50 ratio ${(shellFigures.p50 / bareFigures.p50).toFixed(2)} (target <= 1.3)`);
