// Walks a change's steps against a store and services that write every call into one log, so a
// test reads what the store showed, what went out and in what order, and what was put back.
import { vi } from 'vitest';
import { categoryService } from '../../data/categoryService';
import { scheduleService } from '../../data/scheduleService';
import { taskService } from '../../data/taskService';
import type { ChangeSteps, ChangeStore } from '../changeSteps';

export type Call = [string, ...unknown[]];

const services = { taskService, scheduleService, categoryService } as const;

/** Every call to the store, by the mutator's name. */
export function recordingStore(log: Call[]): ChangeStore {
  return new Proxy({} as ChangeStore, {
    get:
      (_target, name) =>
      (...args: unknown[]) =>
        void log.push([String(name), ...args]),
  });
}

/**
 * Every service method answers `answers[method]` (or nothing) and logs its call as
 * `service.method`; a method named in `failing` rejects instead.
 */
export function recordingServices(
  log: Call[],
  answers: Record<string, unknown> = {},
  failing: string[] = [],
) {
  for (const [serviceName, service] of Object.entries(services)) {
    const methods = service as unknown as Record<string, (...args: unknown[]) => Promise<unknown>>;
    for (const method of Object.keys(methods)) {
      const name = `${serviceName}.${method}`;
      vi.spyOn(methods, method).mockImplementation((...args: unknown[]) => {
        log.push([name, ...args]);
        return failing.includes(name)
          ? Promise.reject(new Error(`${name} failed`))
          : Promise.resolve(answers[name]);
      });
    }
  }
}

export interface Walk {
  applied: Call[];
  requested: Call[];
  kept: Call[];
  reverted: Call[];
}

/** Applies, sends, keeps the answer (or, when the request failed, nothing) and then reverts. */
export async function walkSteps<T>(log: Call[], steps: ChangeSteps<T>): Promise<Walk> {
  const taken = () => log.splice(0);
  steps.apply();
  const applied = taken();
  let answer: T | undefined;
  let failed = false;
  try {
    answer = await steps.request();
  } catch {
    failed = true;
  }
  const requested = taken();
  if (!failed) steps.onSuccess?.(answer as T);
  const kept = taken();
  steps.revert();
  return { applied, requested, kept, reverted: taken() };
}
