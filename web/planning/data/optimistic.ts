// Shows a change in the store at once, then sends it; on failure puts the store back, tells the
// user and reloads what the change touched.
import { summarizeFailure } from '../../account/requestLog';

export interface OptimisticUpdate<T> {
  apply: () => void;
  revert: () => void;
  request: () => Promise<T>;
  onSuccess?: (result: T) => void;
  errorMessage: string;
  showError: (message: string) => void;
  refetchOnFailure?: () => Promise<unknown> | void;
}

export async function runOptimistic<T>(update: OptimisticUpdate<T>): Promise<T | null> {
  // Before anything is awaited, so the view shows the change before the request leaves. An
  // exception here is the caller's: nothing has been sent.
  update.apply();
  try {
    const result = await update.request();
    update.onSuccess?.(result);
    return result;
  } catch (error) {
    // A request's error carries the bearer token: only its summary is logged.
    console.error(update.errorMessage, summarizeFailure(error));
    update.revert();
    update.showError(update.errorMessage);
    if (update.refetchOnFailure) {
      void Promise.resolve()
        .then(update.refetchOnFailure)
        .catch((reloadError: unknown) => console.error(update.errorMessage, summarizeFailure(reloadError)));
    }
    return null;
  }
}
