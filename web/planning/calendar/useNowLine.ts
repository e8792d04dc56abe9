import { useEffect, useState } from 'react';
import type { TimeSlot } from './gridGeometry';
import { nowLineChanged, readNowLine, type NowLine } from './nowLine';

export const NOW_LINE_INTERVAL_MS = 15_000;

export function useNowLine(slots: readonly TimeSlot[]): NowLine {
  const slotCount = slots.length;
  const [nowLine, setNowLine] = useState(() => readNowLine(new Date(), slotCount));
  useEffect(() => {
    const update = () => {
      const next = readNowLine(new Date(), slotCount);
      setNowLine((held) => (nowLineChanged(held, next) ? next : held));
    };
    update();
    const timer = setInterval(update, NOW_LINE_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [slotCount]);
  return nowLine;
}
