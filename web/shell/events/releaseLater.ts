import type { Unsubscribe } from './eventService';

/**
 * The clean-up for a subscription the bus answers with later: it releases the subscription once
 * it is there, or at once when it comes after the clean-up ran. A failed subscription goes to
 * `onError` (the bus has logged it already).
 */
export function releaseLater(
  subscription: Promise<Unsubscribe>,
  onError: (error: unknown) => void = () => {},
): () => void {
  let released = false;
  let unsubscribe: Unsubscribe | null = null;
  subscription.then((answer) => {
    if (released) answer();
    else unsubscribe = answer;
  }, onError);
  return () => {
    released = true;
    unsubscribe?.();
    unsubscribe = null;
  };
}
