// After a change whose outcome is unknown, the screen goes back to what the backend holds: the
// reload runs at once, and while the backend does not answer, again at its next answer or after
// a wait that grows each time.
import { isBackendAnswering, onNextBackendAnswer } from '../../account/backendAnswers';

export const RELOAD_RETRY_FIRST_MS = 2_000;
export const RELOAD_RETRY_LONGEST_MS = 30_000;

export function reloadWhenBackendAnswers(
  reload: () => Promise<unknown> | void,
  wait = RELOAD_RETRY_FIRST_MS,
) {
  void Promise.resolve()
    .then(reload)
    .catch((error: unknown) => console.error('Error reloading after a change without answer:', error))
    .then(() => {
      if (isBackendAnswering()) return;
      let timer: ReturnType<typeof setTimeout> | undefined = undefined;
      const again = () => {
        clearTimeout(timer);
        stopWaiting();
        reloadWhenBackendAnswers(reload, Math.min(wait * 2, RELOAD_RETRY_LONGEST_MS));
      };
      const stopWaiting = onNextBackendAnswer(again);
      timer = setTimeout(again, wait);
    });
}
