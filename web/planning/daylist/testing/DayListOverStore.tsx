// The day list as the main screen mounts it, for tests and harness pages: its events built from
// the store, the host's handlers given by the caller.
import type { CalendarEvent } from '../../calendar/calendarEvent';
import { useCalendarEvents } from '../../calendar/useCalendarEvents';
import { DayList, type DayListProps } from '../DayList';

export type HostHandlers = Pick<DayListProps, 'onToggleCompletion' | 'onStartTask' | 'onRemoveEvent'>;

const nothing = (_event: CalendarEvent) => undefined;

export function DayListOverStore({
  focusDate,
  dayCount,
  framed,
  handlers = {},
}: Pick<DayListProps, 'focusDate' | 'dayCount' | 'framed'> & { handlers?: Partial<HostHandlers> }) {
  const { events } = useCalendarEvents();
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
