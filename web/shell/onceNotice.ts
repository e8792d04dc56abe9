// Something a window learns at most once in its life (a storage that keeps nothing, a sign-in
// kept for this run only), told to whoever listens, now or later.
export interface OnceNotice<T> {
  raise(value: T): void;
  raised(): boolean;
  /** Calls `listener` once, when the notice is raised (at once when it already is). */
  listen(listener: (value: T) => void): () => void;
}

export function createOnceNotice<T>(): OnceNotice<T> {
  let heard: { value: T } | null = null;
  const listeners = new Set<(value: T) => void>();
  return {
    raise(value) {
      if (heard) return;
      heard = { value };
      for (const listener of [...listeners]) listener(value);
      listeners.clear();
    },
    raised: () => heard !== null,
    listen(listener) {
      if (heard) {
        listener(heard.value);
        return () => {};
      }
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
