// The week grid with its host, as the main screen wires it, for tests and harness pages: the event
// list from the store, the grid's handlers and the new-event popover.
import { useRef } from 'react';
import { NewEventPopover } from '../NewEventPopover';
import { useCalendarEvents } from '../useCalendarEvents';
import { useCalendarHandlers } from '../useCalendarHandlers';
import { useNewEventPopover } from '../useNewEventPopover';
import { WeeklyCalendar, type WeeklyCalendarHandle } from '../WeeklyCalendar';

export function CalendarOverStore({
  focusDate,
  dayCount,
  onWeekChange,
}: {
  focusDate?: Date;
  dayCount?: number;
  onWeekChange?: (first: Date, last: Date) => void;
}) {
  const calendar = useCalendarEvents();
  const handlers = useCalendarHandlers(calendar);
  const grid = useRef<WeeklyCalendarHandle>(null);
  const newEvent = useNewEventPopover({
    eventList: calendar,
    clearSelection: () => grid.current?.clearSelection(),
  });
  return (
    <>
      <WeeklyCalendar
        ref={grid}
        events={calendar.events}
        focusDate={focusDate}
        dayCount={dayCount}
        onWeekChange={onWeekChange}
        {...handlers}
        onTimeRangeSelect={newEvent.onTimeRangeSelect}
        onSelectionChange={newEvent.onSelectionChange}
      />
      <NewEventPopover popover={newEvent.popover} />
    </>
  );
}
