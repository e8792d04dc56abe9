import { describe, expect, it, vi } from 'vitest';

import { releaseLater } from './releaseLater';

describe('releaseLater', () => {
  it('releases a subscription that came before the clean-up, once', async () => {
    const unsubscribe = vi.fn();
    const release = releaseLater(Promise.resolve(unsubscribe));
    await Promise.resolve();
    release();
    release();
    expect(unsubscribe).toHaveBeenCalledTimes(1);
  });

  it('releases a subscription that comes after the clean-up as soon as it comes', async () => {
    const unsubscribe = vi.fn();
    let answer: (value: () => void) => void = () => {};
    const release = releaseLater(new Promise((resolve) => (answer = resolve)));
    release();
    expect(unsubscribe).not.toHaveBeenCalled();
    answer(unsubscribe);
    await Promise.resolve();
    expect(unsubscribe).toHaveBeenCalledTimes(1);
  });

  it('hands a failed subscription to its error handler', async () => {
    const onError = vi.fn();
    releaseLater(Promise.reject(new Error('no bus')), onError)();
    await Promise.resolve();
    expect(onError).toHaveBeenCalledWith(new Error('no bus'));
  });
});
