import { act, render } from '@testing-library/react';
import { Profiler } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LevelMeter } from './LevelMeter';

beforeEach(() =>
  vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] }),
);
afterEach(() => vi.useRealTimers());

/** Frame by frame, so each frame's updates render on their own as in a browser. */
function runFrames(ms: number) {
  for (let elapsed = 0; elapsed < ms; elapsed += 16) act(() => vi.advanceTimersByTime(16));
}

const heights = (container: HTMLElement) =>
  [...container.querySelectorAll<HTMLElement>('span > span')].map((bar) => bar.style.height);

describe('LevelMeter', () => {
  it('draws 14 full bars while inactive and samples nothing', () => {
    const sample = vi.fn(() => [1, 1, 1, 1]);
    const { container } = render(<LevelMeter active={false} sample={sample} />);
    act(() => vi.advanceTimersByTime(500));
    expect(heights(container)).toEqual(new Array(14).fill('100%'));
    expect(sample).not.toHaveBeenCalled();
  });

  it('shifts in the loudest of four levels, newest on the right, re-rendering at most once per 55 ms', () => {
    let level = 0.5;
    const sample = vi.fn((count: number) => [0, level, 0.1, 0].slice(0, count));
    let renders = 0;
    const { container, rerender } = render(
      <Profiler id="meter" onRender={() => (renders += 1)}>
        <LevelMeter active sample={sample} />
      </Profiler>,
    );
    renders = 0;
    runFrames(1000);
    expect(sample).toHaveBeenCalledWith(4);
    expect(renders).toBeGreaterThan(5);
    expect(renders).toBeLessThanOrEqual(Math.ceil(1000 / 55));
    expect(heights(container).at(-1)).toBe(`${100 - 78 * 0.5}%`);
    level = 1;
    runFrames(100);
    expect(heights(container).at(-1)).toBe('22%');

    const calls = sample.mock.calls.length;
    rerender(
      <Profiler id="meter" onRender={() => {}}>
        <LevelMeter active={false} sample={sample} />
      </Profiler>,
    );
    act(() => vi.advanceTimersByTime(500));
    expect(sample.mock.calls.length).toBe(calls);
    expect(heights(container)).toEqual(new Array(14).fill('100%'));
  });

  it('starts from silence again when its sampler changes', () => {
    const loud = () => [1, 1, 1, 1];
    const { container, rerender } = render(<LevelMeter active sample={loud} />);
    act(() => vi.advanceTimersByTime(200));
    expect(heights(container).at(-1)).toBe('22%');
    rerender(<LevelMeter active sample={() => [0, 0, 0, 0]} />);
    expect(heights(container)).toEqual(new Array(14).fill('100%'));
  });
});
