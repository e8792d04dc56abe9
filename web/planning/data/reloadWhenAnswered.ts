// After a change whose outcome is unknown, the screen goes back to what the backend holds: the
// reload runs at once, and while the backend does not answer, again at its next answer or after
// a wait that grows each time. A write that got no answer may still be applied after that reload
// (the backend, or a connection queue on the way, held it): once the last such write can no
// longer land, each reload is owed once more, so that the screen and the backend end equal.
import { isBackendAnswering, onNextBackendAnswer } from '../../account/backendAnswers';
import { REQUEST_TIMEOUT_MS } from '../../account/apiClient';

export const RELOAD_RETRY_FIRST_MS = 2_000;
export const RELOAD_RETRY_LONGEST_MS = 30_000;
/** How long after its time-out a write without answer is still taken to land. */
export const LATE_LANDING_MS = REQUEST_TIMEOUT_MS;

type Reload = () => Promise<unknown> | void;

const owed = new Set<Reload>();
let lastLanding: ReturnType<typeof setTimeout> | undefined = undefined;

function reloadUntilAnswered(reload: Reload, wait = RELOAD_RETRY_FIRST_MS) {
  void Promise.resolve()
    .then(reload)
    .catch((error: unknown) => console.error('Error reloading after a change without answer:', error))
    .then(() => {
      if (isBackendAnswering()) return;
      let timer: ReturnType<typeof setTimeout> | undefined = undefined;
      const again = () => {
        clearTimeout(timer);
        stopWaiting();
        reloadUntilAnswered(reload, Math.min(wait * 2, RELOAD_RETRY_LONGEST_MS));
      };
      const stopWaiting = onNextBackendAnswer(again);
      timer = setTimeout(again, wait);
    });
}

function reloadOwed() {
  lastLanding = undefined;
  const reloads = [...owed];
  owed.clear();
  for (const reload of reloads) reloadUntilAnswered(reload);
}

export function reloadWhenBackendAnswers(reload: Reload) {
  reloadUntilAnswered(reload);
  owed.add(reload);
  clearTimeout(lastLanding);
  lastLanding = setTimeout(reloadOwed, LATE_LANDING_MS);
}
