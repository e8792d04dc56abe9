// The countdown ring: the part still to go, drawn clockwise from the top.
import type { ReactNode } from 'react';

const SIZE = 176;
const STROKE = 10;
const RADIUS = 83;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

interface TimerRingProps {
  /** 0..1 */
  fraction: number;
  completed: boolean;
  children: ReactNode;
}

export function TimerRing({ fraction, completed, children }: TimerRingProps) {
  return (
    <div className="relative mx-auto" style={{ width: SIZE, height: SIZE }}>
      <svg
        width={SIZE}
        height={SIZE}
        viewBox={`0 0 ${SIZE} ${SIZE}`}
        className="-rotate-90"
        aria-hidden="true"
      >
        <circle
          cx={SIZE / 2}
          cy={SIZE / 2}
          r={RADIUS}
          fill="none"
          strokeWidth={STROKE}
          className="stroke-white/10"
        />
        <circle
          data-testid="timer-ring"
          cx={SIZE / 2}
          cy={SIZE / 2}
          r={RADIUS}
          fill="none"
          strokeWidth={STROKE}
          strokeLinecap="round"
          // A round cap would leave a dot at the top of an empty ring.
          strokeOpacity={fraction > 0 ? 1 : 0}
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - fraction)}
          className={completed ? 'stroke-emerald-400' : 'stroke-violet-500'}
          style={{ transition: 'stroke-dashoffset 1000ms linear' }}
        />
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">{children}</div>
    </div>
  );
}
