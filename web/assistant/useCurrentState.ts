// State that a view draws and that its operations read at call time, held once: a second call in
// the same tick already sees what the first one set, before any render.
import { useState, useSyncExternalStore } from 'react';

export interface CurrentState<T> {
  get: () => T;
  set: (changes: Partial<T>) => void;
}

export function useCurrentState<T extends object>(initial: T): [T, CurrentState<T>] {
  const [holder] = useState(() => {
    let value = initial;
    const listeners = new Set<() => void>();
    return {
      get: () => value,
      set: (changes: Partial<T>) => {
        value = { ...value, ...changes };
        for (const listener of listeners) listener();
      },
      subscribe: (listener: () => void) => {
        listeners.add(listener);
        return () => void listeners.delete(listener);
      },
    };
  });
  const value = useSyncExternalStore(holder.subscribe, holder.get);
  return [value, holder];
}
