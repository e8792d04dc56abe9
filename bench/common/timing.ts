// What the script benchmarks share: the median time of a piece of work, and the short run.

/**
 * VELUNTA_BENCH_QUICK=1 asks for the short run, which proves that a benchmark builds and runs: a
 * few rounds only, and its figures are printed but not held against a budget.
 */
export const quick = process.env.VELUNTA_BENCH_QUICK === '1';

/** The number of rounds to run: `full`, or a few in the short run. */
export function rounds(full: number): number {
  return quick ? Math.min(full, 3) : full;
}

/** The median time of a piece of work over a number of rounds. */
export function medianMs(work: () => unknown, count = 200): number {
  const times: number[] = [];
  for (let round = 0; round < rounds(count); round += 1) {
    const started = performance.now();
    work();
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)] ?? 0;
}

/** Fails the run when a ratio is over its budget; the short run never fails on a figure. */
export function holdToBudget(ratio: number, budget: number): void {
  if (!quick && ratio > budget) process.exitCode = 1;
}
