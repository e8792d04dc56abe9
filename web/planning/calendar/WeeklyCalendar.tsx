// The week grid as the main screen places it: header, grid, pointer interactions and the block's
// menu.
import {
  useCallback,
  useImperativeHandle,
  useMemo,
  useRef,
  useState,
  type Ref,
  type MouseEvent as ReactMouseEvent,
} from 'react';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import type { DraggingTask } from '../drag/TaskDragProvider';
import type { CalendarEvent } from './calendarEvent';
import { EventContextMenu, type EventMenuActionProps } from './EventContextMenu';
import { timeSlots } from './gridGeometry';
import { DAY_COUNT_ATTRIBUTE, useEventDragResize, type EventPatch } from './useEventDragResize';
import { useEventContextMenu } from './useEventContextMenu';
import {
  useTimeRangeSelection,
  type SelectionChangeHandler,
  type TimeRangeSelectHandler,
} from './useTimeRangeSelection';
import { useNowLine } from './useNowLine';
import { useWeekDates } from './useWeekDates';
import { WeekGrid } from './WeekGrid';
import { WeekHeader } from './WeekHeader';
import { startOfDay } from './days';

export interface WeeklyCalendarHandle {
  clearSelection: () => void;
}

export interface WeeklyCalendarProps {
  events?: readonly CalendarEvent[];
  focusDate?: Date;
  dayCount?: number;
  isLoading?: boolean;
  onRemoveEvent?: (event: CalendarEvent) => void;
  onRemoveEventAndTask?: (event: CalendarEvent) => void;
  onMarkAsCompleted?: (event: CalendarEvent) => void;
  onStartTask?: (event: CalendarEvent) => void;
  onUpdateEventTitle?: EventMenuActionProps['onUpdateTitle'];
  onRescheduleEvent?: EventMenuActionProps['onReschedule'];
  onChangeEventCategory?: (event: CalendarEvent, name: string) => void;
  onUpdateEventTime?: (event: CalendarEvent, start: Date, end: Date) => void;
  onToggleCompletion?: (event: CalendarEvent) => void;
  onEventUpdate?: (id: string, patch: EventPatch) => void;
  onEventDragEnd?: (id: string, event: CalendarEvent) => void;
  onTimeRangeSelect?: TimeRangeSelectHandler;
  onSelectionChange?: SelectionChangeHandler;
  onTaskDropOnCalendar?: (task: DraggingTask, start: Date, end: Date) => void;
  onWeekChange?: (first: Date, last: Date) => void;
  /** The scrolling area the calendar sits in, so that the grid draws the blocks near its view. */
  viewport?: ScrollViewport;
  ref?: Ref<WeeklyCalendarHandle>;
}

const noEvents: readonly CalendarEvent[] = [];

/**
 * Lies over the whole calendar, taking the pointer only while a block travels under it, with the
 * cursor of the press. The engine then finds what is under the pointer at the first element it
 * tries, instead of going through every block of a busy week at each pointer step. The pointer's
 * moves, its release and its leaving still reach the calendar. It takes the pointer only once the
 * pointer has gone past the threshold, so that a plain click still lands on the block; and it is
 * always there, since a layer that comes and goes repaints every block it covers.
 */
function PointerCover({ travelling, resizing }: { travelling: boolean; resizing: boolean }) {
  const taking = resizing ? 'cursor-ns-resize' : 'cursor-pointer';
  return <div className={`absolute inset-0 z-[60] ${travelling ? taking : 'pointer-events-none'}`} />;
}

export function WeeklyCalendar({
  events = noEvents,
  focusDate,
  dayCount = 7,
  isLoading = false,
  onRemoveEvent,
  onRemoveEventAndTask,
  onMarkAsCompleted,
  onStartTask,
  onUpdateEventTitle,
  onRescheduleEvent,
  onChangeEventCategory,
  onUpdateEventTime,
  onToggleCompletion,
  onEventUpdate,
  onEventDragEnd,
  onTimeRangeSelect,
  onSelectionChange,
  onTaskDropOnCalendar,
  onWeekChange,
  viewport,
  ref,
}: WeeklyCalendarProps) {
  const [firstDrawn] = useState(() => startOfDay(new Date()));
  const weekDates = useWeekDates(focusDate ?? firstDrawn, dayCount, onWeekChange);
  const calendar = useRef<HTMLDivElement>(null);
  // One clock for the now line and the header's today, so both move on at midnight together.
  const nowLine = useNowLine(timeSlots);
  const today = startOfDay(nowLine.currentTime).getTime();

  const { contextMenu, handleEventRightClick, closeContextMenu } = useEventContextMenu();
  const shownDays = useMemo(
    () => ({ first: weekDates[0] ?? firstDrawn, last: weekDates.at(-1) ?? firstDrawn }),
    [weekDates, firstDrawn],
  );
  const drag = useEventDragResize(
    events,
    calendar,
    contextMenu.isOpen,
    onEventUpdate,
    onEventDragEnd,
    shownDays,
  );
  const range = useTimeRangeSelection(drag.isInteractingWithEvent, onSelectionChange, onTimeRangeSelect);
  const { cancelSelection, finalizeSelection } = range;
  const { handleEventMouseUp, handleEventMouseMove, consumeClickAfterDrag } = drag;

  useImperativeHandle(ref, () => ({ clearSelection: cancelSelection }), [cancelSelection]);

  const handleEventClick = useCallback(
    (click: ReactMouseEvent, event: CalendarEvent) => {
      click.stopPropagation();
      if (consumeClickAfterDrag()) return;
      handleEventRightClick(click, event);
    },
    [consumeClickAfterDrag, handleEventRightClick],
  );

  const finishPointer = (pointer: ReactMouseEvent) => {
    handleEventMouseUp();
    finalizeSelection(pointer);
  };

  // The menu shows the event as it is now (renamed, new times), not as it was when it opened.
  const menuEvent = useMemo(() => {
    const opened = contextMenu.event;
    return opened ? (events.find((event) => event.id === opened.id) ?? opened) : null;
  }, [contextMenu.event, events]);

  return (
    <div
      ref={calendar}
      {...{ [DAY_COUNT_ATTRIBUTE]: weekDates.length }}
      // Its own stacking context: the sticky header stays above the blocks without covering the
      // menus of the screen around the calendar.
      className="relative isolate select-none"
      onClick={() => {
        if (contextMenu.isOpen) closeContextMenu();
      }}
      onMouseUp={finishPointer}
      onMouseLeave={finishPointer}
      onMouseMove={handleEventMouseMove}
    >
      {weekDates.length > 1 ? (
        // Opaque: the blocks scrolled under the day names do not show through.
        <div className="sticky top-0 z-50 bg-gray-950">
          <WeekHeader weekDates={weekDates} today={today} />
        </div>
      ) : null}
      <WeekGrid
        weekDates={weekDates}
        timeSlots={timeSlots}
        nowLine={nowLine}
        events={events}
        isLoading={isLoading}
        eventDragState={drag.eventDragState}
        selection={range.selection}
        persistentSelection={range.persistentSelection}
        onEventMouseDown={drag.handleEventMouseDown}
        onEventClick={handleEventClick}
        onEventContextMenu={handleEventRightClick}
        onSlotMouseDown={range.handleMouseDown}
        onSlotMouseEnter={range.handleMouseEnter}
        onTaskDropOnCalendar={onTaskDropOnCalendar}
        onToggleCompletion={onToggleCompletion}
        viewport={viewport}
      />
      <PointerCover travelling={drag.isTravelling} resizing={drag.eventDragState.isResizing} />
      <EventContextMenu
        isOpen={contextMenu.isOpen}
        event={menuEvent}
        position={contextMenu.position}
        onClose={closeContextMenu}
        onRemoveEvent={onRemoveEvent}
        onRemoveEventAndTask={onRemoveEventAndTask}
        onMarkAsCompleted={onMarkAsCompleted}
        onStartTask={onStartTask}
        onUpdateTitle={onUpdateEventTitle}
        onReschedule={onRescheduleEvent}
        onChangeCategory={onChangeEventCategory}
        onUpdateTime={onUpdateEventTime}
      />
    </div>
  );
}

WeeklyCalendar.displayName = 'WeeklyCalendar';
