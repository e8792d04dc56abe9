import { useEffect, useRef } from 'react';

export const STEP_FOCUS_DELAY_MS = 400;

/** A ref whose element takes the keyboard focus once the step's entry has mostly played. */
export function useFocusSoon<T extends HTMLElement>() {
  const ref = useRef<T>(null);
  useEffect(() => {
    const timer = setTimeout(() => ref.current?.focus(), STEP_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  return ref;
}
