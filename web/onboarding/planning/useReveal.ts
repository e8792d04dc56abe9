import { useEffect, useRef, useState } from 'react';
import { useLatest } from '../../shell/kit/useLatest';

export const REVEAL_AFTER_MOUNT_MS = 1_900;
export const REVEAL_AFTER_CHANGE_MS = 700;
export const REVEAL_AT_LATEST_MS = 5_000;

/**
 * The value as it stands at the reveal: 1,900 ms after mount when it does not change, at least
 * 700 ms after its last change, and never later than 5,000 ms after mount. Null until then;
 * fixed for good afterwards.
 */
export function useReveal<T>(value: T): T | null {
  const [revealed, setRevealed] = useState<{ value: T } | null>(null);
  const latest = useLatest(value);
  const mountedAt = useRef<number | null>(null);
  const done = revealed !== null;

  useEffect(() => {
    mountedAt.current = Date.now();
    const cap = setTimeout(
      () => setRevealed((shown) => shown ?? { value: latest.current }),
      REVEAL_AT_LATEST_MS,
    );
    return () => clearTimeout(cap);
  }, [latest]);

  useEffect(() => {
    if (done) return;
    const sinceMount = Date.now() - (mountedAt.current ?? Date.now());
    const wait = Math.max(REVEAL_AFTER_CHANGE_MS, REVEAL_AFTER_MOUNT_MS - sinceMount);
    const timer = setTimeout(() => setRevealed((shown) => shown ?? { value: latest.current }), wait);
    return () => clearTimeout(timer);
  }, [value, done, latest]);

  return revealed ? revealed.value : null;
}
