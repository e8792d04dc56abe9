// The offer of the next task after a completion: shown, started ("Iniciar") or left for later
// ("Esperar", which only hides the window).
import { useCallback, useRef, useState } from 'react';
import { scheduleService } from '../data/scheduleService';
import { taskWindowService } from '../taskWindowService';
import { writeActiveTask, type ActiveTaskData } from './activeTask';
import { nextTaskRecord, type NextTaskInfo } from './nextTask';

export interface NextTaskOffer {
  next: NextTaskInfo | null;
  showing: boolean;
  starting: boolean;
  offer(next: NextTaskInfo): void;
  forget(): void;
  start(record: ActiveTaskData | null, show: (record: ActiveTaskData) => void): Promise<void>;
  wait(): Promise<void>;
}

export function useNextTaskOffer(): NextTaskOffer {
  const [next, setNext] = useState<NextTaskInfo | null>(null);
  const [showing, setShowing] = useState(false);
  const [starting, setStarting] = useState(false);
  const startUnderWay = useRef(false);

  const offer = useCallback((found: NextTaskInfo) => {
    setNext(found);
    setShowing(true);
  }, []);

  const forget = useCallback(() => {
    setNext(null);
    setShowing(false);
  }, []);

  const start = useCallback(
    async (record: ActiveTaskData | null, show: (record: ActiveTaskData) => void) => {
      if (!next || !record || startUnderWay.current) return;
      startUnderWay.current = true;
      setStarting(true);
      try {
        const schedules = await scheduleService.getSchedules();
        const started = nextTaskRecord(next, schedules, Date.now());
        writeActiveTask(started);
        show(started);
        forget();
      } catch (error) {
        console.error('Error starting next task:', error);
      } finally {
        startUnderWay.current = false;
        setStarting(false);
      }
    },
    [next, forget],
  );

  const wait = useCallback(() => taskWindowService.closeTaskWindow(), []);

  return { next, showing, starting, offer, forget, start, wait };
}
