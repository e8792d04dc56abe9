// The latest value of a prop or state for callbacks that must keep one identity across renders
// (so memoised rows do not re-render) or that run later (timers, drops).
import { useLayoutEffect, useRef, type RefObject } from 'react';

export function useLatest<T>(value: T): RefObject<T> {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
