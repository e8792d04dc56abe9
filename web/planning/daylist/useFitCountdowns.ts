// The "Encaixar" countdowns: each task waits 6 seconds, cancellable, before it is fitted into the
// day. Timers stop when the list unmounts, and those tasks are not fitted.
import { useEffect, useMemo, useRef, useState } from 'react';
import { isTempId } from '../data/tempIds';

export const FIT_DELAY_MS = 6_000;

export interface FitCountdowns {
  running: readonly string[];
  start: (taskId: string, onEnd: () => void) => void;
  cancel: (taskId: string) => void;
}

export function useFitCountdowns(): FitCountdowns {
  const [running, setRunning] = useState<string[]>([]);
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending.values()) clearTimeout(timer);
      pending.clear();
    };
  }, []);

  const controls = useMemo(
    () => ({
      start: (taskId: string, onEnd: () => void) => {
        if (isTempId(taskId) || timers.current.has(taskId)) return;
        setRunning((ids) => [...ids, taskId]);
        const timer = setTimeout(() => {
          timers.current.delete(taskId);
          setRunning((ids) => ids.filter((id) => id !== taskId));
          onEnd();
        }, FIT_DELAY_MS);
        timers.current.set(taskId, timer);
      },
      cancel: (taskId: string) => {
        clearTimeout(timers.current.get(taskId));
        timers.current.delete(taskId);
        setRunning((ids) => ids.filter((id) => id !== taskId));
      },
    }),
    [],
  );

  return { running, ...controls };
}
