// The day list as the main screen mounts it, for tests and harness pages: its events built from
// the store, the host's handlers given by the caller.
import { useMemo } from 'react';
import { buildCalendarEvents, type CalendarEvent } from '../../calendar/calendarEvent';
import { useCalendarData } from '../../data/CalendarDataProvider';
import { DayList, type DayListProps } from '../DayList';

export type HostHandlers = Pick<DayListProps, 'onToggleCompletion' | 'onStartTask' | 'onRemoveEvent'>;

const nothing = (_event: CalendarEvent) => undefined;

export function DayListOverStore({
  focusDate,
  dayCount,
  framed,
  handlers = {},
}: Pick<DayListProps, 'focusDate' | 'dayCount' | 'framed'> & { handlers?: Partial<HostHandlers> }) {
  const { tasks, schedulesWithoutTasks, googleEvents, categories } = useCalendarData();
  const events = useMemo(
    () => buildCalendarEvents({ tasks, schedulesWithoutTasks, googleEvents, categories }),
    [tasks, schedulesWithoutTasks, googleEvents, categories],
  );
  return (
    <DayList
      events={events}
      focusDate={focusDate}
      dayCount={dayCount}
      framed={framed}
      onToggleCompletion={handlers.onToggleCompletion ?? nothing}
      onStartTask={handlers.onStartTask ?? nothing}
      onRemoveEvent={handlers.onRemoveEvent ?? nothing}
    />
  );
}
