// A value held outside React that views read through a selector: a view re-renders only when
// what it selects changes, not whenever anything in the value changes.
import { useCallback, useRef, useSyncExternalStore } from 'react';

export interface ExternalStore<State> {
  get(): State;
  subscribe(listener: () => void): () => void;
}

export interface WritableStore<State> extends ExternalStore<State> {
  /** Replaces the state and tells every subscriber; an update that returns the state unchanged tells none. */
  update(change: (state: State) => State): void;
  /** Replaces the state without telling anyone yet (during a render); `notify` tells them later. */
  replaceQuietly(state: State): void;
  notify(): void;
}

export function createStore<State>(initial: State): WritableStore<State> {
  let state = initial;
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };
  return {
    get: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    update(change) {
      const next = change(state);
      if (Object.is(next, state)) return;
      state = next;
      notify();
    },
    replaceQuietly(next) {
      state = next;
    },
    notify,
  };
}

/** A store read from others: `get` works out its value from theirs, and it changes whenever one of them does. */
export function derivedStore<State>(
  get: () => State,
  sources: readonly Pick<ExternalStore<unknown>, 'subscribe'>[],
): ExternalStore<State> {
  return {
    get,
    subscribe(listener) {
      const stops = sources.map((source) => source.subscribe(listener));
      return () => stops.forEach((stop) => stop());
    },
  };
}

/** Equal when both are the same value, or objects or arrays with the same members. */
export function shallowEqual(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const aKeys = Object.keys(a);
  if (aKeys.length !== Object.keys(b).length) return false;
  return aKeys.every(
    (key) =>
      Object.prototype.hasOwnProperty.call(b, key) &&
      Object.is((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]),
  );
}

/**
 * What `select` picks from the store, kept the same object while it stays shallowly equal, so a
 * selector may gather several members into a new object.
 */
export function useStoreSelection<State, Selected>(
  store: ExternalStore<State>,
  select: (state: State) => Selected,
): Selected {
  const held = useRef<{ state: State; select: (state: State) => Selected; selected: Selected } | null>(null);
  const snapshot = useCallback(() => {
    const state = store.get();
    const last = held.current;
    if (last && last.state === state && last.select === select) return last.selected;
    const picked = select(state);
    const selected = last && shallowEqual(last.selected, picked) ? last.selected : picked;
    held.current = { state, select, selected };
    return selected;
  }, [store, select]);
  return useSyncExternalStore(store.subscribe, snapshot, snapshot);
}
