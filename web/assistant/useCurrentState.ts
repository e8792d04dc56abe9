// State that a view draws and that its operations read at call time, held once: a second call in
// the same tick already sees what the first one set, before any render.
import { useState, useSyncExternalStore } from 'react';
import { createStore } from '../planning/data/externalStore';

export interface CurrentState<T> {
  get: () => T;
  set: (changes: Partial<T>) => void;
}

export function useCurrentState<T extends object>(initial: T): [T, CurrentState<T>] {
  const [held] = useState(() => {
    const store = createStore(initial);
    const current: CurrentState<T> = {
      get: store.get,
      set: (changes) => store.update((value) => ({ ...value, ...changes })),
    };
    return { store, current };
  });
  const value = useSyncExternalStore(held.store.subscribe, held.store.get);
  return [value, held.current];
}
