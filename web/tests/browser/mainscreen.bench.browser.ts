// The main screen's render cost over a heavy user's data, as ratios against plain elements drawn
// in the same page: bench/mainscreen/run runs it (it is skipped in the browser tests).
import { describe, expect, it } from 'vitest';
import { allowedBy, budgetText, quick } from '../../../bench/common/budget.mjs';
import { startHarnessBrowser } from './harness';

// VELUNTA_BENCH_QUICK=1: one round, which proves that the benchmark runs.
const ROUNDS = quick ? 1 : 7;
// One changed task redraws what shows it, not the screen.
const REDRAW_BUDGET = 0.1;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? 0;

describe.skipIf(!process.env.VELUNTA_BENCH_MAINSCREEN)('main screen render cost', () => {
  const browser = startHarnessBrowser();

  it.each([
    ['grid', 7],
    ['list', 3],
  ] as const)(
    '%s of %i days',
    async (mode, days) => {
      const { page } = await browser.open('mainscreen', {}, { width: 1600, height: 1000 });
      const result = await page.evaluate(
        ({ mode, days, rounds }) => {
          const bench = window.__mainScreenBench!;
          const first: number[] = [];
          const plain: number[] = [];
          const patch: number[] = [];
          let drawn = { blocks: 0, rows: 0, taskRows: 0 };
          let redrawn = { blocks: 0, rows: 0, taskRows: 0 };
          for (let round = 0; round < rounds; round += 1) {
            const mounted = bench.mountPage(mode, days);
            first.push(mounted.ms);
            drawn = mounted;
            const changed = bench.patchOneTask();
            patch.push(changed.ms);
            redrawn = changed;
            bench.unmount();
            plain.push(bench.mountPlain(drawn.blocks + drawn.rows + drawn.taskRows));
            bench.unmount();
          }
          return { first, plain, patch, drawn, redrawn };
        },
        { mode, days, rounds: ROUNDS },
      );
      const first = median(result.first);
      const plain = median(result.plain);
      const patch = median(result.patch);
      const { drawn, redrawn } = result;
      console.log(
        [
          `${mode}, ${days} days: ${drawn.blocks} blocks, ${drawn.rows} day-list rows, ${drawn.taskRows} task-list rows`,
          `  plain elements (baseline): ${plain.toFixed(2)} ms`,
          `  first render:              ${first.toFixed(2)} ms  (ratio to plain ${(first / plain).toFixed(2)})`,
          `  re-render after one patch: ${patch.toFixed(2)} ms  (ratio to first render ${(patch / first).toFixed(3)}, ${budgetText(REDRAW_BUDGET)})`,
          `  redrawn: ${redrawn.blocks} blocks, ${redrawn.rows} day-list rows, ${redrawn.taskRows} task-list rows`,
        ].join('\n'),
      );
      expect(drawn.blocks + drawn.rows).toBeGreaterThan(0);
      expect(patch / first).toBeLessThanOrEqual(allowedBy(REDRAW_BUDGET));
    },
    120_000,
  );
});
