// The focus window's view of the active-task record: re-read every second while the window is
// shown, when the main window says it changed, and when the window comes back into view; gives
// the timer-ended cue once per countdown, also while the window is hidden.
import { useCallback, useEffect, useRef, useState } from 'react';
import { getTimerSecondsDisplay, type TimerSecondsDisplay } from '../../account/timerDisplay';
import { eventService } from '../../shell/events/eventService';
import { releaseLater } from '../../shell/events/releaseLater';
import { TIMER_SECONDS_DISPLAY_KEY } from '../../shell/kit/localStore';
import { audioService } from '../../shell/notifications/audioService';
import { notificationService } from '../../shell/notifications/notificationService';
import {
  activeTaskRemainingMs,
  activeTaskText,
  noteHeardActiveTask,
  readActiveTaskReading,
  type ActiveTaskData,
} from './activeTask';
import { countdownKey, isCompleted, timerEndedCueDue } from './focusTimer';

export const REREAD_PERIOD_MS = 1_000;

export interface ActiveTaskView {
  record: ActiveTaskData | null;
  remainingMs: number;
  displayMode: TimerSecondsDisplay;
  /** Shows a record this page has just written. */
  show(record: ActiveTaskData): void;
  /** Arms the timer-ended cue again, from the remaining time given. */
  rearmCue(previousRemainingMs: number): void;
}

function giveTimerEndedCue(record: ActiveTaskData): void {
  void audioService.playTimerEnded();
  void notificationService.notify({
    title: 'Tempo esgotado',
    body: record.title || 'Sua tarefa chegou ao fim.',
  });
}

/**
 * `onOtherTask` (kept stable by the caller) runs when a record of another task replaces the one
 * shown. `userId` is the signed-in user of this window (null when none).
 */
export function useActiveTaskReader(onOtherTask: () => void, userId: string | null): ActiveTaskView {
  const [record, setRecord] = useState<ActiveTaskData | null>(null);
  const [remainingMs, setRemainingMs] = useState(0);
  const [displayMode, setDisplayMode] = useState<TimerSecondsDisplay>(getTimerSecondsDisplay);
  const lastText = useRef<string | null>(null);
  const lastId = useRef<string | null>(null);
  const previousRemaining = useRef<number | null>(null);
  const cueGivenFor = useRef<string | null>(null);
  const lastRecord = useRef<ActiveTaskData | null>(null);
  // The record a user who signed out left in this window's copy of the storage, which may hear of
  // its removal only later: it is read as absent.
  const leftBehind = useRef<string | null>(null);
  const heldFor = useRef(userId);

  const reread = useCallback(() => {
    const reading = readActiveTaskReading();
    if (reading.kind === 'record' && reading.text !== leftBehind.current) leftBehind.current = null;
    if (reading.kind === 'absent' || (reading.kind === 'record' && leftBehind.current !== null)) {
      // The record goes at sign-out: nothing of a user who has left stays on the card, and no
      // cue is given for their task.
      if (lastId.current === null && lastText.current === null) return;
      onOtherTask();
      lastId.current = null;
      lastText.current = null;
      lastRecord.current = null;
      previousRemaining.current = null;
      cueGivenFor.current = null;
      setRecord(null);
      setRemainingMs(0);
      return;
    }
    if (reading.kind === 'broken') {
      console.error('Error parsing task data:', reading.reason);
      return;
    }
    const next = reading.record;
    lastRecord.current = next;
    if (lastId.current !== null && lastId.current !== next.id) {
      onOtherTask();
      previousRemaining.current = null;
    }
    lastId.current = next.id;
    // The same text keeps the same object, so an unchanged record redraws nothing.
    if (reading.text !== lastText.current) {
      lastText.current = reading.text;
      setRecord(next);
    }
    // Read at every re-read: a "storage" event that went missing must not leave the old mode.
    setDisplayMode(getTimerSecondsDisplay());
    const remaining = activeTaskRemainingMs(next);
    if (timerEndedCueDue(previousRemaining.current, remaining, next, cueGivenFor.current)) {
      cueGivenFor.current = countdownKey(next);
      giveTimerEndedCue(next);
    }
    previousRemaining.current = remaining;
    setRemainingMs(remaining);
  }, [onOtherTask]);

  useEffect(() => {
    let unmounted = false;
    // Shown, the card counts every second. Hidden, it draws nothing and a re-read could only give
    // the timer-ended cue: the page then wakes once, when the countdown it read last runs out.
    let everySecond: ReturnType<typeof setInterval> | undefined;
    let atEnd: ReturnType<typeof setTimeout> | undefined;
    const plan = () => {
      clearInterval(everySecond);
      clearTimeout(atEnd);
      if (document.visibilityState !== 'hidden') {
        everySecond = setInterval(reread, REREAD_PERIOD_MS);
        return;
      }
      const record = lastRecord.current;
      if (!record || record.paused || isCompleted(record)) return;
      const remaining = activeTaskRemainingMs(record);
      if (remaining > 0) {
        atEnd = setTimeout(() => {
          reread();
          plan();
        }, remaining);
      }
    };
    const rereadAndPlan = () => {
      reread();
      plan();
    };
    plan();
    queueMicrotask(() => {
      if (!unmounted) rereadAndPlan();
    });
    const onVisibility = () => {
      if (document.visibilityState === 'visible') reread();
      plan();
    };
    const onStorage = (event: StorageEvent) => {
      if (event.key === TIMER_SECONDS_DISPLAY_KEY) setDisplayMode(getTimerSecondsDisplay());
    };
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('focus', rereadAndPlan);
    window.addEventListener('storage', onStorage);
    // The change brings its record: heard, it is read even where the storage could not keep it.
    const onChanged = ({ record }: { record?: unknown }) => {
      noteHeardActiveTask(record);
      rereadAndPlan();
    };
    // A failed subscription: the bus has logged it; the one-second re-read still keeps the shown
    // card current.
    const stopListening = releaseLater(eventService.listenForActiveTaskChanged(onChanged));
    return () => {
      unmounted = true;
      clearInterval(everySecond);
      clearTimeout(atEnd);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('focus', rereadAndPlan);
      window.removeEventListener('storage', onStorage);
      stopListening();
    };
  }, [reread]);

  useEffect(() => {
    const previous = heldFor.current;
    heldFor.current = userId;
    if (previous === null || previous === userId) return;
    const reading = readActiveTaskReading();
    leftBehind.current = reading.kind === 'record' ? reading.text : null;
    reread();
  }, [userId, reread]);

  const show = useCallback((shown: ActiveTaskData) => {
    lastRecord.current = shown;
    lastText.current = activeTaskText(shown);
    setRecord(shown);
    setRemainingMs(activeTaskRemainingMs(shown));
  }, []);

  const rearmCue = useCallback((previousRemainingMs: number) => {
    cueGivenFor.current = null;
    previousRemaining.current = previousRemainingMs;
  }, []);

  return { record, remainingMs, displayMode, show, rearmCue };
}
