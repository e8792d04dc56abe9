import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CLOCK_INTERVAL_MS, useClock } from './useClock';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 11, 16, 9, 0));
});
afterEach(() => vi.useRealTimers());

const tick = () => act(() => vi.advanceTimersByTime(CLOCK_INTERVAL_MS));

describe('useClock', () => {
  it('takes every reading when it is not told what it changes', () => {
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useClock();
    });
    const first = result.current;
    tick();
    expect(result.current.getTime()).toBe(first.getTime() + CLOCK_INTERVAL_MS);
    expect(renders).toBe(2);
  });

  it('redraws only when a reading changes what it shows', () => {
    const turn = new Date(2026, 11, 16, 9, 2).getTime();
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useClock((now) => (now < turn ? 'before' : 'after'));
    });
    const first = result.current;
    tick();
    tick();
    tick();
    // 09:00:30, 09:01:00 and 09:01:30 show what 09:00 showed: no redraw, the held reading stays.
    expect(renders).toBe(1);
    expect(result.current).toBe(first);
    tick();
    expect(renders).toBe(2);
    expect(result.current.getTime()).toBe(turn);
  });
});
