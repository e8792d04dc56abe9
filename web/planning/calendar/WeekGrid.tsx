// The grid body: the hour column, one column per visible day and the line at the current time.
import {
  memo,
  useMemo,
  useRef,
  useState,
  type DragEvent as ReactDragEvent,
  type MouseEvent as ReactMouseEvent,
} from 'react';
import { useTaskDrag, type DraggingTask } from '../drag/TaskDragProvider';
import type { CalendarEvent } from './calendarEvent';
import { CurrentTimeLine } from './CurrentTimeLine';
import { DayColumn, type ActiveBlock, type SlotPointerHandlers } from './DayColumn';
import { dropTimes } from './dropPlacement';
import type { EventBlockHandlers } from './EventBlock';
import type { ResizeHandle } from './dragMaths';
import { dayHolds, nextDayLists, type DayLists } from './dayLists';
import { SLOT_HEIGHT, type TimeSlot } from './gridGeometry';
import type { NowLine } from './nowLine';
import { clipToDay, type TimeRange } from './selectionRange';
import type { EventDragState } from './useEventDragResize';
import { useLatest } from '../../shell/kit/useLatest';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import { useColumnWidth } from './useColumnWidth';
import { useDrawnBand } from './useDrawnBand';
import type { SelectionInProgress } from './useTimeRangeSelection';
import { gridColumns } from './WeekHeader';
import { formatTimeOfDay } from './clock';
import { sameDay, startOfDay } from './days';

export interface WeekGridProps {
  weekDates: readonly Date[];
  timeSlots: readonly TimeSlot[];
  /** The current time as the now line shows it (read by the calendar, which shares it). */
  nowLine: NowLine;
  events: readonly CalendarEvent[];
  isLoading?: boolean;
  eventDragState: EventDragState;
  selection: SelectionInProgress | null;
  persistentSelection: TimeRange | null;
  onEventMouseDown: (pointer: ReactMouseEvent, event: CalendarEvent, handle?: ResizeHandle) => void;
  onEventClick: (pointer: ReactMouseEvent, event: CalendarEvent) => void;
  onEventContextMenu: (pointer: ReactMouseEvent, event: CalendarEvent) => void;
  onSlotMouseDown: (day: Date, hour: number, minute: number) => void;
  onSlotMouseEnter: (day: Date, hour: number, minute: number) => void;
  onTaskDropOnCalendar?: (task: DraggingTask, start: Date, end: Date) => void;
  onToggleCompletion?: (event: CalendarEvent) => void;
  /** The scrolling area the grid sits in; with it, only the blocks near its view are drawn. */
  viewport?: ScrollViewport;
}

const noEvents: readonly CalendarEvent[] = [];
const dayAndMonth = new Intl.DateTimeFormat('pt-BR', { day: '2-digit', month: '2-digit' });

/** Each day's events, made again only for the days whose events changed, so columns can skip. */
function useDayLists(weekDates: readonly Date[], events: readonly CalendarEvent[]): DayLists {
  const [held, setHeld] = useState(() => nextDayLists(weekDates, events, null));
  if (held.weekDates !== weekDates || held.events !== events) {
    const next = nextDayLists(weekDates, events, held);
    setHeld(next);
    return next;
  }
  return held;
}

function moveTooltip(state: EventDragState): string | null {
  const { originalEvent, currentStartTime, currentEndTime } = state;
  if (!state.isDragging || !originalEvent || !currentStartTime || !currentEndTime) return null;
  const times = `${formatTimeOfDay(currentStartTime)} - ${formatTimeOfDay(currentEndTime)}`;
  return sameDay(currentStartTime, originalEvent.start)
    ? times
    : `${dayAndMonth.format(currentStartTime)} ${times}`;
}

// Memoised: the hours do not change while a block moves.
const HourColumn = memo(function HourColumn({ slots }: { slots: readonly TimeSlot[] }) {
  return (
    <div>
      {slots.map((slot) => (
        <div key={`${slot.hour}:${slot.minute}`} className="relative" style={{ height: SLOT_HEIGHT }}>
          {slot.minute === 0 && slot.hour !== 0 ? (
            <span className="absolute inset-x-0 -translate-y-1/2 text-center text-xs font-bold text-gray-400">
              {String(slot.hour).padStart(2, '0')}h
            </span>
          ) : null}
        </div>
      ))}
    </div>
  );
});

export function WeekGrid({
  weekDates,
  timeSlots,
  nowLine,
  events,
  isLoading = false,
  eventDragState,
  selection,
  persistentSelection,
  onEventMouseDown,
  onEventClick,
  onEventContextMenu,
  onSlotMouseDown,
  onSlotMouseEnter,
  onTaskDropOnCalendar,
  onToggleCompletion,
  viewport,
}: WeekGridProps) {
  const body = useRef<HTMLDivElement>(null);
  const band = useDrawnBand(viewport, body);
  const column = useColumnWidth(body);
  const { draggingTask, dragPreview, setDragPreview, setDraggingTask } = useTaskDrag();
  const dayLists = useDayLists(weekDates, events);

  const latest = useLatest({
    onEventMouseDown,
    onEventClick,
    onEventContextMenu,
    onSlotMouseDown,
    onSlotMouseEnter,
    onTaskDropOnCalendar,
    onToggleCompletion,
    draggingTask,
    dragPreview,
    setDragPreview,
    setDraggingTask,
  });

  // One identity for the life of the grid, so memoised blocks and columns are not redrawn by them.
  const blockHandlers = useMemo<EventBlockHandlers>(
    () => ({
      onMouseDown: (pointer, event, handle) => latest.current.onEventMouseDown(pointer, event, handle),
      onClick: (pointer, event) => latest.current.onEventClick(pointer, event),
      onContextMenu: (pointer, event) => latest.current.onEventContextMenu(pointer, event),
      onToggleCompletion: (event) => latest.current.onToggleCompletion?.(event),
    }),
    [latest],
  );

  const slotHandlers = useMemo<SlotPointerHandlers>(() => {
    // A drag from outside the page (a file, a text) carries no shared task and is refused.
    const acceptDrop = (pointer: ReactDragEvent) => {
      const task = latest.current.draggingTask;
      if (!task) return null;
      pointer.preventDefault();
      return task;
    };
    return {
      onSlotMouseDown: (day, hour, minute) => latest.current.onSlotMouseDown(day, hour, minute),
      onSlotHover: (day, hour, minute) => latest.current.onSlotMouseEnter(day, hour, minute),
      onSlotDragOver: (pointer, day, hour, minute) => {
        const task = acceptDrop(pointer);
        if (!task) return;
        pointer.dataTransfer.dropEffect = 'move';
        const { start, end } = dropTimes(task, day, hour, minute);
        const held = latest.current.dragPreview;
        if (held && held.start.getTime() === start.getTime() && held.end.getTime() === end.getTime()) return;
        latest.current.setDragPreview({ date: startOfDay(day), start, end });
      },
      onSlotDrop: (pointer, day, hour, minute) => {
        const task = acceptDrop(pointer);
        if (!task) return;
        const { start, end } = dropTimes(task, day, hour, minute);
        latest.current.onTaskDropOnCalendar?.(task, start, end);
        latest.current.setDragPreview(null);
        latest.current.setDraggingTask(null);
      },
    };
  }, [latest]);

  const active = useMemo<ActiveBlock | null>(() => {
    const { eventId, isDragging, isResizing } = eventDragState;
    if (!eventId || !(isDragging || isResizing)) return null;
    return { eventId, interaction: isDragging ? 'moving' : 'resizing', tooltip: moveTooltip(eventDragState) };
  }, [eventDragState]);

  const shownSelection = selection ?? persistentSelection;
  const showSelectionEnd =
    selection === null || selection.startDate.getTime() !== selection.endDate.getTime();
  const nowMinute = Math.floor(nowLine.currentTime.getTime() / 60_000);
  const todayIndex = weekDates.findIndex((day) => sameDay(day, nowLine.currentTime));

  return (
    <div ref={body} className="relative grid" style={{ gridTemplateColumns: gridColumns(weekDates.length) }}>
      <HourColumn slots={timeSlots} />
      {weekDates.map((day, index) => {
        const clipped = shownSelection ? clipToDay(shownSelection, day) : null;
        const preview = draggingTask && dragPreview && sameDay(dragPreview.date, day) ? dragPreview : null;
        const dayEvents = dayLists.days[index]?.events ?? noEvents;
        return (
          <DayColumn
            key={day.getTime()}
            day={day}
            columnIndex={index}
            dayEvents={dayEvents}
            drawnFrom={band.from}
            drawnTo={band.to}
            column={column}
            nowMinute={nowMinute}
            isLoading={isLoading}
            active={active && dayHolds(dayEvents, active.eventId) ? active : null}
            selectionStart={clipped ? clipped.startDate.getTime() : null}
            selectionEnd={clipped ? clipped.endDate.getTime() : null}
            showSelectionEnd={showSelectionEnd}
            previewStart={preview ? preview.start.getTime() : null}
            previewEnd={preview ? preview.end.getTime() : null}
            previewTitle={preview ? (draggingTask?.title ?? null) : null}
            largeButtons={weekDates.length === 1}
            blockHandlers={blockHandlers}
            slotHandlers={slotHandlers}
          />
        );
      })}
      <CurrentTimeLine
        top={nowLine.top}
        isVisible={nowLine.isVisible && todayIndex >= 0}
        currentTime={nowLine.currentTime}
        dayIndex={todayIndex}
        totalDays={weekDates.length}
      />
    </div>
  );
}
