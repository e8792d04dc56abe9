// Command round trips: sequential calls from the page through the shell's command path (bridge,
// router, a task on the runtime, the reply posted back) against a bare echo handler on the same
// kind of bridge. Both programs stay up and their batches alternate, so that both see the same
// machine. The page's clock ticks in whole milliseconds: each batch of hundreds of calls is timed
// as a whole and gives the mean of its calls, which one tick moves by well under one per cent.
// Prints, over the rounds, the median and range of each side's p50 and p99 and of the ratios.
import { startDisplay } from '../../tests/e2e/lib/processes.mjs';
import { budgetText, holdToBudget } from '../common/budget.mjs';
import { median, percentile, quick, spread, startProgram } from '../common/measure.mjs';

const [shell, bare, dist, roundsText = '7', batchesText = '20', sizeText = '200'] = process.argv.slice(2);
const [rounds, batches, size] = quick ? [1, 2, 50] : [roundsText, batchesText, sizeText].map(Number);

// open_url without its argument: routed, run as a task, rejected by its argument reader.
const shellCall = "window.__velunta.invoke('open_url', {}).catch(() => null)";
const bareCall =
  "window.webkit.messageHandlers.echo.postMessage({ kind: 'command', name: 'open_url', args: {} })";
const batch = (call) => `(async () => {
  const start = performance.now();
  for (let i = 0; i < ${size}; i += 1) await ${call};
  return (performance.now() - start) / ${size};
})()`;

const display = await startDisplay();
const programs = [];
const figures = { shell: { p50: [], p99: [] }, bare: { p50: [], p99: [] }, p50: [], p99: [] };
try {
  const shellProgram = await startProgram(
    display,
    shell,
    [],
    (url) => url.startsWith('velunta://localhost/') && !url.includes('task-window'),
  );
  programs.push(shellProgram);
  const bareProgram = await startProgram(display, bare, [dist], (url) => url.startsWith('bench://'));
  programs.push(bareProgram);
  // One unmeasured batch each: the first calls also compile the loop and warm the caches.
  await shellProgram.page.evaluate(batch(shellCall), 120000);
  await bareProgram.page.evaluate(batch(bareCall), 120000);
  for (let round = 0; round < rounds; round += 1) {
    const means = { shell: [], bare: [] };
    for (let index = 0; index < batches; index += 1) {
      means.shell.push(await shellProgram.page.evaluate(batch(shellCall), 120000));
      means.bare.push(await bareProgram.page.evaluate(batch(bareCall), 120000));
    }
    for (const side of ['shell', 'bare']) {
      const sorted = means[side].sort((a, b) => a - b);
      figures[side].p50.push(percentile(sorted, 0.5));
      figures[side].p99.push(percentile(sorted, 0.99));
    }
    figures.p50.push(figures.shell.p50[round] / figures.bare.p50[round]);
    figures.p99.push(figures.shell.p99[round] / figures.bare.p99[round]);
  }
} finally {
  for (const program of programs) await program.stop();
  await display.stop();
}
const side = (name) => `p50 ${spread(figures[name].p50, 3)} ms, p99 ${spread(figures[name].p99, 3)} ms`;
console.log(
  `${rounds} rounds of ${batches} alternating batches of ${size} calls (median (min-max) over rounds)`,
);
console.log(`shell: ${side('shell')}`);
console.log(`bare echo: ${side('bare')}`);
// The budget holds the median over the rounds of the p50 ratio.
const p50 = median(figures.p50);
console.log(
  `p50 ratio ${spread(figures.p50)} (${budgetText(1.2)}) ${holdToBudget(p50, 1.2)}, p99 ratio ${spread(figures.p99)}`,
);
