// The list's clock: read on mount and again every 30 seconds, so done and in-focus rows follow it.
// Given what the clock changes on screen (`view`), a reading that changes none of it is dropped,
// so a list at rest is redrawn only when a row or the day actually turns.
import { useEffect, useState } from 'react';
import { useLatest } from '../../shell/kit/useLatest';

export const CLOCK_INTERVAL_MS = 30_000;

export function useClock(view?: (now: number) => string): Date {
  const [now, setNow] = useState(() => new Date());
  const latestView = useLatest(view);
  useEffect(() => {
    const timer = setInterval(() => {
      const reading = new Date();
      const shows = latestView.current;
      setNow((held) => (shows && shows(held.getTime()) === shows(reading.getTime()) ? held : reading));
    }, CLOCK_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [latestView]);
  return now;
}
