// Start-up: from exec to the main page's first script (the moment its module scripts have run,
// taken from the page's own navigation timing), the shell against a bare WebKitGTK window on a
// custom scheme loading the same files. Shell and bare window alternate, one of each per round.
// Prints the medians and ranges of both and of the per-round ratio.
import { startDisplay } from '../../tests/e2e/lib/processes.mjs';
import { budgetText, holdToBudget } from '../common/budget.mjs';
import { median, quick, spread, startProgram } from '../common/measure.mjs';

const [shell, bare, dist, roundsText = '9'] = process.argv.slice(2);
const rounds = quick ? 1 : Math.max(7, Number(roundsText));
const firstScriptAt = `(() => {
  const navigation = performance.getEntriesByType('navigation')[0];
  return performance.timeOrigin + navigation.domContentLoadedEventStart;
})()`;

async function once(display, command, args, match) {
  const program = await startProgram(display, command, args, match);
  const elapsed = (await program.page.evaluate(firstScriptAt)) - program.spawnedAt;
  await program.stop();
  return elapsed;
}

const display = await startDisplay();
const shellTimes = [];
const bareTimes = [];
try {
  for (let round = 0; round < rounds; round += 1) {
    shellTimes.push(
      await once(
        display,
        shell,
        [],
        (url) => url.startsWith('velunta://localhost/') && !url.includes('task-window'),
      ),
    );
    bareTimes.push(await once(display, bare, [dist], (url) => url.startsWith('bench://')));
  }
} finally {
  await display.stop();
}
const ratios = shellTimes.map((time, round) => time / bareTimes[round]);
console.log(`start-up to first script over ${rounds} alternating rounds, median (min-max):`);
console.log(`shell ${spread(shellTimes, 0)} ms, bare window ${spread(bareTimes, 0)} ms`);
const ratio = median(shellTimes) / median(bareTimes);
console.log(
  `ratio of medians ${ratio.toFixed(2)} (${budgetText(1.1)}) ${holdToBudget(ratio, 1.1)}, per-round ratio ${spread(ratios)}`,
);
