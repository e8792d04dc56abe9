// Whether the backend answers: every request that gets an answer (any status) says it does, one
// that times out or finds no server says it does not. Changes whose outcome is unknown wait on
// this to reload what they touched.
type Listener = () => void;

let answering = true;
let listeners: Listener[] = [];

export function noteBackendOutcome(answered: boolean): void {
  answering = answered;
  if (!answered) return;
  const waiting = listeners;
  listeners = [];
  for (const listener of waiting) listener();
}

/** Whether the last request that ended got an answer. */
export function isBackendAnswering(): boolean {
  return answering;
}

/** Calls `listener` once, at the next answer of the backend; the function returned cancels it. */
export function onNextBackendAnswer(listener: Listener): () => void {
  listeners.push(listener);
  return () => {
    listeners = listeners.filter((waiting) => waiting !== listener);
  };
}
