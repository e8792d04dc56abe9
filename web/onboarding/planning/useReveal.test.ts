import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useReveal } from './useReveal';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** Mounts the hook on 0, applies each change at its moment, and answers what shows at each probe. */
function revealAt(changes: ReadonlyArray<readonly [ms: number, value: number]>, probes: readonly number[]) {
  const hook = renderHook(({ value }) => useReveal(value), { initialProps: { value: 0 } });
  const events = [
    ...changes.map(([ms, value]) => ({ ms, run: () => hook.rerender({ value }) })),
    ...probes.map((ms) => ({ ms, run: () => seen.push([ms, hook.result.current]) })),
  ].sort((a, b) => a.ms - b.ms);
  const seen: Array<[number, number | null]> = [];
  let now = 0;
  for (const event of events) {
    act(() => vi.advanceTimersByTime(event.ms - now));
    now = event.ms;
    act(event.run);
  }
  hook.unmount();
  return seen;
}

describe('the reveal of the planned day', () => {
  it.each([
    [
      'nothing changes: 1,900 ms after mount',
      [],
      [
        [1_899, null],
        [1_900, 0],
      ],
    ],
    [
      'tasks arrive at 1,500 ms: 700 ms later, with them',
      [[1_500, 2]],
      [
        [2_199, null],
        [2_200, 2],
      ],
    ],
    [
      'an early change keeps the 1,900 ms',
      [[300, 1]],
      [
        [1_899, null],
        [1_900, 1],
      ],
    ],
    [
      'a store that keeps changing: at 5,000 ms, as it is then, and fixed afterwards',
      Array.from({ length: 14 }, (_, i): [number, number] => [400 * (i + 1), i + 1]),
      [
        [4_999, null],
        [5_000, 12],
        [5_700, 12],
      ],
    ],
  ] as const)('%s', (_, changes, expected) => {
    expect(
      revealAt(
        changes,
        expected.map(([ms]) => ms),
      ),
    ).toEqual(expected);
  });
});
