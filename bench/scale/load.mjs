// The machine's other work for the loaded rounds: one busy thread per core until this process is
// ended. Each thread spins in short slices, so a signal ends the process at once.
import { availableParallelism } from 'node:os';
import { Worker } from 'node:worker_threads';

const spin = `
  for (;;) {
    const until = Date.now() + 50;
    let sum = 0;
    while (Date.now() < until) sum += Math.sqrt(sum + 1);
  }
`;
const count = availableParallelism();
for (let index = 0; index < count; index += 1) new Worker(spin, { eval: true });
console.log(`busy on ${count} cores`);
