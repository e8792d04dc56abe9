import { memo } from 'react';
import { HOUR_COLUMN_WIDTH } from './gridGeometry';
import { sameDay } from './days';

const weekdayName = new Intl.DateTimeFormat('pt-BR', { weekday: 'short' });

export function gridColumns(dayCount: number): string {
  // Equal days however narrow the window: a day name never widens its column past the others.
  return `${HOUR_COLUMN_WIDTH}px repeat(${dayCount}, minmax(0, 1fr))`;
}

export interface WeekHeaderProps {
  weekDates: readonly Date[];
  /** Today at 00:00 in milliseconds, from the calendar's clock, so the pill moves on at midnight. */
  today: number;
}

export const WeekHeader = memo(function WeekHeader({ weekDates, today }: WeekHeaderProps) {
  return (
    <div className="grid py-2" style={{ gridTemplateColumns: gridColumns(weekDates.length) }}>
      <div />
      {weekDates.map((day) => {
        const isToday = sameDay(day, new Date(today));
        return (
          <div key={day.getTime()} className="flex justify-center">
            <span
              data-today={isToday || undefined}
              className={`flex items-center gap-1 whitespace-nowrap rounded-full px-[clamp(0.25rem,0.8vw,0.75rem)] py-1 text-sm ${
                isToday ? 'bg-gray-100 text-gray-900' : 'text-gray-400'
              }`}
            >
              <span>{weekdayName.format(day).replace('.', '')}</span>
              <span className="font-bold">{day.getDate()}</span>
            </span>
          </div>
        );
      })}
    </div>
  );
});
