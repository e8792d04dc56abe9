// The live loudness of a note as 14 bars, oldest on the left. Silence shows full bars and a loud
// note short ones. It samples at most every 55 ms and re-renders only itself.
import { useEffect, useRef, useState } from 'react';

export const METER_BARS = 14;
export const SAMPLE_INTERVAL_MS = 55;
const SAMPLES_PER_READING = 4;
const SHRINK = 78;

export interface LevelMeterProps {
  active: boolean;
  sample: (count: number) => number[];
}

const silence = (): number[] => new Array<number>(METER_BARS).fill(0);

export function LevelMeter({ active, sample }: LevelMeterProps) {
  const [history, setHistory] = useState(silence);
  const [resetFor, setResetFor] = useState({ active, sample });
  if (resetFor.active !== active || resetFor.sample !== sample) {
    setResetFor({ active, sample });
    setHistory(silence());
  }
  const lastSample = useRef(0);

  useEffect(() => {
    if (!active) return;
    let frame = requestAnimationFrame(function tick(now) {
      if (now - lastSample.current >= SAMPLE_INTERVAL_MS) {
        lastSample.current = now;
        const level = Math.max(...sample(SAMPLES_PER_READING));
        setHistory((bars) => [...bars.slice(1), level]);
      }
      frame = requestAnimationFrame(tick);
    });
    return () => cancelAnimationFrame(frame);
  }, [active, sample]);

  return (
    <span aria-hidden="true" className="inline-flex h-[1rem] items-center gap-[2px]">
      {history.map((level, index) => (
        <span
          key={index}
          className="w-[2px] rounded-full bg-current"
          style={{
            height: `${active ? 100 - SHRINK * level : 100}%`,
            transition: 'height 150ms linear',
          }}
        />
      ))}
    </span>
  );
}
