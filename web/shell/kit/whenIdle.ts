// Work that may wait until the page has nothing else to do.

/** How long work waits where the engine cannot say when the page is idle. */
const IDLE_FALLBACK_MS = 200;

/** Runs `work` once the page is idle; answers a function that calls it off. */
export function whenIdle(work: () => void): () => void {
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(work);
    return () => window.cancelIdleCallback(handle);
  }
  const timer = setTimeout(work, IDLE_FALLBACK_MS);
  return () => clearTimeout(timer);
}
