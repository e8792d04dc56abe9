// What the script benchmarks share: the median time of a piece of work, and the short run.
import { quick } from './budget.mjs';

export { budgetText, holdToBudget, quick } from './budget.mjs';

/** The number of rounds to run: `full`, or a few in the short run. */
export function rounds(full: number): number {
  return quick ? Math.min(full, 3) : full;
}

/**
 * The median time of a piece of work over a number of rounds; the short run takes a few of them,
 * unless `everyRound` asks for all (work of a millisecond or so, which a few rounds cannot time).
 */
export function medianMs(work: () => unknown, count = 200, { everyRound = false } = {}): number {
  const times: number[] = [];
  const total = everyRound ? count : rounds(count);
  for (let round = 0; round < total; round += 1) {
    const started = performance.now();
    work();
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)] ?? 0;
}
