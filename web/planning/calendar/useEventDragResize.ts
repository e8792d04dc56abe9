// Moving a block to another time or day and stretching it at an edge. The host patches its event
// list on every move and persists the result when the press ends.
import { useCallback, useRef, useState, type MouseEvent as ReactMouseEvent, type RefObject } from 'react';
import { isTempId } from '../data/tempIds';
import type { CalendarEvent } from './calendarEvent';
import {
  dayColumnWidth,
  hasMovedPastThreshold,
  movedTimes,
  resizedTimes,
  type ResizeHandle,
  type ShownDays,
} from './dragMaths';
import { useLatest } from '../../shell/kit/useLatest';

export interface EventDragState {
  isDragging: boolean;
  isResizing: boolean;
  eventId: string | null;
  resizeHandle: ResizeHandle | null;
  startPosition: { x: number; y: number } | null;
  originalEvent: CalendarEvent | null;
  currentStartTime: Date | null;
  currentEndTime: Date | null;
}

export const idleDragState: EventDragState = {
  isDragging: false,
  isResizing: false,
  eventId: null,
  resizeHandle: null,
  startPosition: null,
  originalEvent: null,
  currentStartTime: null,
  currentEndTime: null,
};

export type EventPatch = Partial<Pick<CalendarEvent, 'start' | 'end'>>;

/** A block the pointer can move or resize: not a Google event, and saved with its schedule. */
export function isMovableEvent(event: CalendarEvent): boolean {
  return !event.isGoogleEvent && !isTempId(event.id) && event.scheduleAwaitingSave !== true;
}

/** The calendar element says how many day columns it shows, for the width of one day step. */
export const DAY_COUNT_ATTRIBUTE = 'data-day-count';

function columnWidthOf(calendar: HTMLElement | null): number {
  if (!calendar) return 0;
  const dayCount = Number(calendar.getAttribute(DAY_COUNT_ATTRIBUTE) ?? '0');
  return dayColumnWidth(calendar.getBoundingClientRect().width, dayCount);
}

export function useEventDragResize(
  events: readonly CalendarEvent[],
  calendarRef: RefObject<HTMLElement | null>,
  isContextMenuOpen: boolean,
  onEventUpdate?: (id: string, patch: EventPatch) => void,
  onEventDragEnd?: (id: string, event: CalendarEvent) => void,
  shownDays?: ShownDays,
) {
  const [eventDragState, setEventDragState] = useState<EventDragState>(idleDragState);
  // The handlers read the latest values through refs, so they keep one identity and memoised
  // blocks are not redrawn by a pointer move.
  const latest = useLatest({ events, isContextMenuOpen, onEventUpdate, onEventDragEnd, shownDays });
  const state = useRef<EventDragState>(idleDragState);
  const moved = useRef(false);
  // Drawn with the state, for the cover the calendar lays over the grid once the pointer travels.
  const [movedPastThreshold, setMovedPastThreshold] = useState(false);

  const setState = useCallback((next: EventDragState) => {
    state.current = next;
    setEventDragState(next);
  }, []);

  const handleEventMouseDown = useCallback(
    (pointer: ReactMouseEvent, block: CalendarEvent, handle?: ResizeHandle) => {
      pointer.stopPropagation();
      if (latest.current.isContextMenuOpen || !isMovableEvent(block)) return;
      // A move is no text selection, also where the pointer goes beyond the calendar.
      pointer.preventDefault();
      moved.current = false;
      setMovedPastThreshold(false);
      setState({
        ...idleDragState,
        isDragging: handle === undefined,
        isResizing: handle !== undefined,
        eventId: block.id,
        resizeHandle: handle ?? null,
        startPosition: { x: pointer.clientX, y: pointer.clientY },
        originalEvent: { ...block },
      });
    },
    [latest, setState],
  );

  const handleEventMouseMove = useCallback(
    (pointer: ReactMouseEvent | MouseEvent) => {
      const current = state.current;
      const { originalEvent, startPosition, eventId } = current;
      if (latest.current.isContextMenuOpen || !originalEvent || !startPosition || !eventId) return;
      const dx = pointer.clientX - startPosition.x;
      const dy = pointer.clientY - startPosition.y;
      if (hasMovedPastThreshold(dx, dy) && !moved.current) {
        moved.current = true;
        setMovedPastThreshold(true);
      }
      let start = originalEvent.start;
      let end = originalEvent.end;
      let patch: EventPatch;
      if (current.isDragging) {
        ({ start, end } = movedTimes(
          originalEvent,
          dx,
          dy,
          columnWidthOf(calendarRef.current),
          latest.current.shownDays,
        ));
        patch = { start, end };
      } else {
        const resized = resizedTimes(originalEvent, current.resizeHandle ?? 'bottom', dy);
        if (!resized) return;
        patch = resized;
        start = resized.start ?? start;
        end = resized.end ?? end;
      }
      const same =
        current.currentStartTime?.getTime() === start.getTime() &&
        current.currentEndTime?.getTime() === end.getTime();
      if (same) return;
      setState({ ...current, currentStartTime: start, currentEndTime: end });
      latest.current.onEventUpdate?.(eventId, patch);
    },
    [calendarRef, latest, setState],
  );

  const handleEventMouseUp = useCallback(() => {
    const { eventId, currentStartTime, currentEndTime } = state.current;
    if (!eventId) return;
    const event = latest.current.events.find((candidate) => candidate.id === eventId);
    // The times reached win over the listed record: a reload that lands during the move has put
    // the stored times back into the list, and the move would be lost.
    if (event) {
      latest.current.onEventDragEnd?.(eventId, {
        ...event,
        start: currentStartTime ?? event.start,
        end: currentEndTime ?? event.end,
      });
    }
    setMovedPastThreshold(false);
    setState(idleDragState);
  }, [latest, setState]);

  const consumeClickAfterDrag = useCallback(() => {
    if (!moved.current) return false;
    moved.current = false;
    return true;
  }, []);

  const isInteractingWithEvent = eventDragState.isDragging || eventDragState.isResizing;
  return {
    eventDragState,
    isInteractingWithEvent,
    /** A move or resize whose pointer has gone past the threshold, so its release opens no menu. */
    isTravelling: isInteractingWithEvent && movedPastThreshold,
    handleEventMouseDown,
    handleEventMouseMove,
    handleEventMouseUp,
    consumeClickAfterDrag,
  };
}
