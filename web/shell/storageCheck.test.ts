import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The check keeps what it found for the page's life: each case loads a fresh copy.
async function freshCheck() {
  vi.resetModules();
  return import('./storageCheck');
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** A storage that takes each write at once and has forgotten it a moment later. */
function forgetfulStorage() {
  const setItem = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
    setItem.call(this, key, value);
    setTimeout(() => localStorage.removeItem(key), 50);
  });
}

describe('checkStorageKeeps', () => {
  it.each([
    ['keeps the probe', () => {}, 0],
    ['forgets the probe after taking it', forgetfulStorage, 1],
    [
      'refuses the write',
      () =>
        vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
          throw new Error('quota');
        }),
      1,
    ],
  ])('tells its listener when the storage %s', async (_name, storage, told) => {
    const { checkStorageKeeps, onStorageRefused, STORAGE_CHECK_DELAY_MS } = await freshCheck();
    storage();
    const listener = vi.fn();
    onStorageRefused(listener);
    checkStorageKeeps();
    await vi.advanceTimersByTimeAsync(STORAGE_CHECK_DELAY_MS);
    expect(listener).toHaveBeenCalledTimes(told);
    if (!told) expect(localStorage.length).toBe(0);
  });

  it('tells once, and a listener that comes later at once', async () => {
    const { checkStorageKeeps, onStorageRefused, STORAGE_CHECK_DELAY_MS } = await freshCheck();
    forgetfulStorage();
    const first = vi.fn();
    onStorageRefused(first);
    checkStorageKeeps();
    checkStorageKeeps();
    await vi.advanceTimersByTimeAsync(STORAGE_CHECK_DELAY_MS);
    checkStorageKeeps();
    await vi.advanceTimersByTimeAsync(STORAGE_CHECK_DELAY_MS);
    expect(first).toHaveBeenCalledTimes(1);
    const later = vi.fn();
    onStorageRefused(later);
    expect(later).toHaveBeenCalledTimes(1);
  });

  it('takes a probe overwritten by a check that overlaps it for no refusal', async () => {
    const { checkStorageKeeps, onStorageRefused, STORAGE_CHECK_DELAY_MS } = await freshCheck();
    const listener = vi.fn();
    onStorageRefused(listener);
    checkStorageKeeps();
    await vi.advanceTimersByTimeAsync(STORAGE_CHECK_DELAY_MS / 2);
    checkStorageKeeps();
    await vi.advanceTimersByTimeAsync(STORAGE_CHECK_DELAY_MS * 2);
    expect(listener).not.toHaveBeenCalled();
  });
});
