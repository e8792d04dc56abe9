// Pause or resume, restart and extend: each changes the stored record (the main window may
// have rewritten it since it was shown), shows it and tells the other window.
import { useCallback } from 'react';
import { eventService } from '../../shell/events/eventService';
import { readActiveTask, writeActiveTask, type ActiveTaskData } from './activeTask';
import { extendTimer, pauseOrResume, restartTimer } from './focusTimer';
import type { ActiveTaskView } from './useActiveTaskReader';

const MINUTE_MS = 60_000;

export interface TimerControls {
  pauseOrResume(): void;
  restart(): void;
  extend(minutes: number): void;
}

export function useTimerControls({ record, show, rearmCue }: ActiveTaskView): TimerControls {
  const change = useCallback(
    (apply: (base: ActiveTaskData, now: number) => ActiveTaskData): ActiveTaskData | null => {
      const base = readActiveTask() ?? record;
      if (!base) return null;
      try {
        const changed = apply(base, Date.now());
        writeActiveTask(changed);
        show(changed);
        void eventService.emitActiveTaskChanged(changed);
        return changed;
      } catch (error) {
        console.error('Error updating task data:', error);
        return null;
      }
    },
    [record, show],
  );

  return {
    pauseOrResume: useCallback(() => void change(pauseOrResume), [change]),
    restart: useCallback(() => {
      const restarted = change(restartTimer);
      if (restarted) rearmCue((restarted.total_duration ?? 0) * MINUTE_MS);
    }, [change, rearmCue]),
    extend: useCallback(
      (minutes: number) => {
        if (change((base, now) => extendTimer(base, minutes, now))) rearmCue(minutes * MINUTE_MS);
      },
      [change, rearmCue],
    ),
  };
}
