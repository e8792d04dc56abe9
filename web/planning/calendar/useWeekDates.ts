import { useEffect, useMemo } from 'react';
import { useLatest } from '../../shell/kit/useLatest';
import { endOfDay, visibleDays } from './days';

/** The visible days, rebuilt only when the focus date or the count changes; each rebuild is reported. */
export function useWeekDates(
  focusDate: Date,
  dayCount: number,
  onWeekChange?: (first: Date, last: Date) => void,
): Date[] {
  const focusTime = focusDate.getTime();
  const weekDates = useMemo(() => visibleDays(new Date(focusTime), dayCount), [focusTime, dayCount]);
  const report = useLatest(onWeekChange);
  useEffect(() => {
    const first = weekDates[0];
    const last = weekDates[weekDates.length - 1];
    if (first && last) report.current?.(first, endOfDay(last));
  }, [report, weekDates]);
  return weekDates;
}
