// Shows a change in the store at once, then sends it; on failure puts the store back, tells the
// user and reloads what the change touched. A change the backend never answered may have been
// applied: it stays shown, the user is told that its outcome is unknown, and the reload waits
// until the backend answers again.
import { summarizeFailure } from '../../account/requestLog';
import { isUnanswered } from './failure';
import { reloadWhenBackendAnswers } from './reloadWhenAnswered';

export const OUTCOME_UNKNOWN_MESSAGE =
  'O servidor não respondeu a tempo: a alteração pode ter sido salva ou não. A tela mostrará o que ficou salvo assim que ele responder.';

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
    if (isUnanswered(error)) {
      update.showError(OUTCOME_UNKNOWN_MESSAGE);
      if (update.refetchOnFailure) reloadWhenBackendAnswers(update.refetchOnFailure);
      return null;
    }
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
