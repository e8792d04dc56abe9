// What every benchmark holds its figures to. VELUNTA_BENCH_QUICK=1 asks for the short run, which
// proves that a benchmark builds and runs in a few rounds: there a figure fails the run only when
// it is more than three times past its budget, a gross regression on any machine. The full run
// fails on any figure past its budget.

export const quick = process.env.VELUNTA_BENCH_QUICK === '1';

/** How far past its budget a figure of the short run may go before it fails the run. */
export const QUICK_SLACK = 3;

/** The highest figure this run allows under `budget`. */
export function allowedBy(budget) {
  return quick ? budget * QUICK_SLACK : budget;
}

/**
 * Holds `figure` (lower is better) to `budget`: marks the run failed when it is past what this
 * run allows, and gives the verdict to print beside the figure ("within", or "OVER").
 */
export function holdToBudget(figure, budget) {
  if (figure <= allowedBy(budget)) return 'within';
  process.exitCode = 1;
  return 'OVER';
}

/** The budget as printed beside a figure, with what the short run allows. */
export function budgetText(budget, digits = 2) {
  const shown = budget.toFixed(digits);
  return quick
    ? `budget ${shown}, short run fails past ${(budget * QUICK_SLACK).toFixed(digits)}`
    : `budget ${shown}`;
}
