// The median time of a piece of work over a number of rounds, for the script benchmarks.
export function medianMs(work: () => unknown, rounds = 200): number {
  const times: number[] = [];
  for (let round = 0; round < rounds; round += 1) {
    const started = performance.now();
    work();
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)] ?? 0;
}
