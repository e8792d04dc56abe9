// Start-up: from exec to the main page's first script (the moment its module scripts have run,
// taken from the page's own navigation timing), the shell against a bare WebKitGTK window on a
// custom scheme loading the same files. Prints the medians and their ratio.
import { startDisplay } from '../../tests/e2e/lib/processes.mjs';
import { median, startProgram } from '../common/measure.mjs';

const [shell, bare, dist, rounds = '7'] = process.argv.slice(2);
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
  for (let round = 0; round < Number(rounds); round += 1) {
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
const shellMedian = median(shellTimes);
const bareMedian = median(bareTimes);
console.log(
  `start-up to first script, median of ${rounds}: shell ${shellMedian.toFixed(0)} ms, bare window ${bareMedian.toFixed(0)} ms`,
);
console.log(`ratio ${(shellMedian / bareMedian).toFixed(2)} (target <= 1.15)`);
