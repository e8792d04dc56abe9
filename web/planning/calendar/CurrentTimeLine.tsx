import { memo } from 'react';
import { HOUR_COLUMN_WIDTH } from './gridGeometry';
import { formatTimeOfDay } from './clock';

interface CurrentTimeLineProps {
  top: number;
  isVisible: boolean;
  currentTime: Date;
  dayIndex: number;
  totalDays: number;
}

export const CurrentTimeLine = memo(function CurrentTimeLine({
  top,
  isVisible,
  currentTime,
  dayIndex,
  totalDays,
}: CurrentTimeLineProps) {
  if (!isVisible || dayIndex < 0 || totalDays < 1) return null;
  const columnWidth = `(100% - ${HOUR_COLUMN_WIDTH}px) / ${totalDays}`;
  return (
    <div
      data-current-time-line=""
      className="pointer-events-none absolute z-40"
      style={{
        top,
        left: `calc(${HOUR_COLUMN_WIDTH}px + ${dayIndex} * ${columnWidth})`,
        width: `calc(${columnWidth})`,
        height: '0.125rem',
      }}
    >
      <div className="h-full w-full bg-red-500" />
      <div className="absolute -left-1 top-1/2 h-2 w-2 -translate-y-1/2 rounded-full bg-red-500" />
      <div
        className="absolute rounded bg-red-500 px-1 text-[10px] leading-4 text-white"
        style={{ left: 4, bottom: 8 }}
      >
        {formatTimeOfDay(currentTime)}
      </div>
    </div>
  );
});
