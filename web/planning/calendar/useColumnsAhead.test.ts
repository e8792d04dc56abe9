import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useColumnsAhead } from './useColumnsAhead';

const week = (first: number) => Array.from({ length: 7 }, (_, index) => new Date(2026, 11, first + index));

describe('useColumnsAhead', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const render = (hidden: boolean, days: Date[]) =>
    renderHook((props) => useColumnsAhead(props.hidden, props.days), { initialProps: { hidden, days } });
  const idle = () => act(() => vi.runOnlyPendingTimers());

  it('draws a hidden grid one column at each idle moment, then leaves the page at rest', () => {
    const { result } = render(true, week(13));
    const counts = [result.current];
    for (let step = 0; step < 8; step += 1) {
      idle();
      counts.push(result.current);
    }
    expect(counts).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 7]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('draws every column of a grid shown, at once and from then on', () => {
    const days = week(13);
    const shown = render(false, days);
    expect(shown.result.current).toBe(7);

    const ahead = render(true, days);
    idle();
    ahead.rerender({ hidden: false, days });
    expect(ahead.result.current).toBe(7);
    // Hidden again, it keeps what it drew and schedules nothing.
    ahead.rerender({ hidden: true, days });
    expect(ahead.result.current).toBe(7);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('starts again with the new days of a hidden grid', () => {
    const { result, rerender } = render(true, week(13));
    idle();
    idle();
    expect(result.current).toBe(2);
    rerender({ hidden: true, days: week(20) });
    expect(result.current).toBe(0);
    idle();
    expect(result.current).toBe(1);
  });
});
