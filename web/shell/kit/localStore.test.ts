import { afterEach, describe, expect, it, vi } from 'vitest';
import { z } from 'zod';
import { readStored, readStoredJson, removeStored, writeStored } from './localStore';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

const refuse = (method: 'getItem' | 'setItem' | 'removeItem') =>
  vi.spyOn(Storage.prototype, method).mockImplementation(() => {
    throw new DOMException('refused', 'SecurityError');
  });

describe('the guarded storage', () => {
  it('reads what is stored, null for nothing, and the fallback when the read is refused', () => {
    localStorage.setItem('k', 'v');
    expect(readStored('k')).toBe('v');
    expect(readStored('other', 'fallback')).toBeNull();
    refuse('getItem');
    expect(readStored('k')).toBeNull();
    expect(readStored('k', 'true')).toBe('true');
  });

  it.each([
    ['a value the schema accepts', '["a","b"]', ['a', 'b']],
    ['a value of another shape', '{"a":1}', null],
    ['text that is no JSON', '[a', null],
    ['nothing', null, null],
  ])('reads JSON: %s', (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem('k', stored);
    expect(readStoredJson('k', z.array(z.string()))).toEqual(expected);
  });

  it('says whether a write or a removal was taken, and why a write was refused', () => {
    const heard = vi.fn();
    expect(writeStored('k', 'v', heard)).toBe(true);
    expect(removeStored('k')).toBe(true);
    refuse('setItem');
    refuse('removeItem');
    expect(writeStored('k', 'v', heard)).toBe(false);
    expect(heard).toHaveBeenCalledWith(expect.any(DOMException));
    expect(removeStored('k')).toBe(false);
  });
});
