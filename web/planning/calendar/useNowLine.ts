import { useEffect, useState } from 'react';
import type { TimeSlot } from './gridGeometry';
import { nowLineChanged, readNowLine, type NowLine } from './nowLine';

export const NOW_LINE_INTERVAL_MS = 15_000;

/** The now line, moved on while `running`; stopped, it keeps where it was until it runs again. */
export function useNowLine(slots: readonly TimeSlot[], running = true): NowLine {
  const slotCount = slots.length;
  const [nowLine, setNowLine] = useState(() => readNowLine(new Date(), slotCount));
  useEffect(() => {
    if (!running) return undefined;
    const update = () => {
      const next = readNowLine(new Date(), slotCount);
      setNowLine((held) => (nowLineChanged(held, next) ? next : held));
    };
    update();
    const timer = setInterval(update, NOW_LINE_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [slotCount, running]);
  return nowLine;
}
