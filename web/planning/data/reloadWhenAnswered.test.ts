import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { noteBackendOutcome } from '../../account/backendAnswers';
import { LATE_LANDING_MS, reloadWhenBackendAnswers } from './reloadWhenAnswered';

beforeEach(() => {
  vi.useFakeTimers();
  noteBackendOutcome(true);
});

afterEach(async () => {
  await vi.runAllTimersAsync();
  vi.useRealTimers();
  noteBackendOutcome(true);
});

describe('reloadWhenBackendAnswers', () => {
  it('reloads at once, and once more when the last write without answer can no longer land', async () => {
    const tasks = vi.fn();
    const categories = vi.fn();
    // Writes time out one after another, as a burst the backend held does.
    for (let write = 0; write < 20; write += 1) {
      reloadWhenBackendAnswers(tasks);
      await vi.advanceTimersByTimeAsync(500);
    }
    reloadWhenBackendAnswers(categories);
    await vi.advanceTimersByTimeAsync(0);
    expect(tasks).toHaveBeenCalledTimes(20);
    expect(categories).toHaveBeenCalledTimes(1);

    // Counted from the last write, not the first.
    await vi.advanceTimersByTimeAsync(LATE_LANDING_MS - 1);
    expect(tasks).toHaveBeenCalledTimes(20);
    await vi.advanceTimersByTimeAsync(1);
    expect(tasks).toHaveBeenCalledTimes(21);
    expect(categories).toHaveBeenCalledTimes(2);

    await vi.advanceTimersByTimeAsync(10 * LATE_LANDING_MS);
    expect(tasks).toHaveBeenCalledTimes(21);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('waits for the backend to answer before the last reload counts', async () => {
    const reload = vi.fn();
    reloadWhenBackendAnswers(reload);
    await vi.advanceTimersByTimeAsync(0);
    reload.mockImplementation(() => noteBackendOutcome(false));
    await vi.advanceTimersByTimeAsync(LATE_LANDING_MS);
    expect(reload).toHaveBeenCalledTimes(2);
    reload.mockImplementation(() => noteBackendOutcome(true));
    noteBackendOutcome(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(reload).toHaveBeenCalledTimes(3);
  });
});
