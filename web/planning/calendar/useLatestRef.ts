import { useEffect, useRef } from 'react';

/** A ref that always holds the latest value, so a callback can keep one identity and still read it. */
export function useLatestRef<T>(value: T) {
  const ref = useRef(value);
  useEffect(() => {
    ref.current = value;
  });
  return ref;
}
