import { useLayoutEffect, useRef } from 'react';

/** A ref that always holds the last rendered value, so long-lived callbacks read current data. */
export function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
