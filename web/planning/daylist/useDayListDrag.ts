// Dragging in the day list: rows are drag sources; rows, a period's rows and an empty period's
// button are drop targets. The drop place is an insertion index in a period; one drop is handled
// at a time.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type DragEvent } from 'react';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { parseLocalIsoDate } from '../calendar/days';
import type { DayWindow } from '../calendar/findFreeSlot';
import { isTempId } from '../data/tempIds';
import { draggingTaskFrom, TASK_DRAG_MIME, hideEngineDragImage, useTaskDrag } from '../drag/TaskDragProvider';
import { computeDayListDrop, type DayListDropTarget } from './dayListDrop';
import type { PeriodKey } from './periods';
import type { TaskLookup } from './taskLookup';
import { dayListMessages, type DayListChanges } from './useDayListChanges';
import { useLatest } from '../../shell/kit/useLatest';

export interface DragInputs {
  events: readonly CalendarEvent[];
  tasksById: TaskLookup;
  dayWindow: DayWindow;
  changes: DayListChanges;
}

export interface DayListDragHandlers {
  rowDragStart: (event: CalendarEvent, drag: DragEvent) => void;
  dragEnd: () => void;
  rowDragOver: (drag: DragEvent, dayIso: string, period: PeriodKey, index: number, rowId: string) => void;
  /** A period's rows: any drag may drop in the gaps, at the place last pointed at. */
  containerDragOver: (drag: DragEvent) => void;
  emptyPeriodDragOver: (drag: DragEvent, dayIso: string, period: PeriodKey) => void;
  drop: (drag: DragEvent) => void;
}

const sameTarget = (a: DayListDropTarget | null, b: DayListDropTarget | null) =>
  a === b ||
  (a !== null && b !== null && a.dayIso === b.dayIso && a.period === b.period && a.index === b.index);

export function useDayListDrag(inputs: DragInputs) {
  const { draggingTask, setDraggingTask } = useTaskDrag();
  const [internalDragId, setInternalDragId] = useState<string | null>(null);
  const [dropTarget, setDropTarget] = useState<DayListDropTarget | null>(null);
  // Read by the dragover and drop handlers, which may run several times between two renders.
  const targetRef = useRef<DayListDropTarget | null>(null);
  const internalRef = useRef<string | null>(null);
  // The id this list put into the shared drag state, so that only its own drag is ended here.
  const ownSharedRef = useRef<string | null>(null);
  const dropping = useRef(false);
  const latest = useLatest({ ...inputs, draggingTask, setDraggingTask });

  const dragging = internalDragId !== null || draggingTask !== null;
  // No drag, no drop place: a drag that ended elsewhere leaves nothing behind.
  if (!dragging && dropTarget !== null) setDropTarget(null);
  useLayoutEffect(() => {
    if (!dragging) targetRef.current = null;
  }, [dragging]);

  // A row dropped outside the list may leave it before the engine sends its dragend (a row put
  // back into "Sem data" loses its schedule at the drop), and a dragend sent to an element that
  // has left the page reaches no handler. So the drag also ends when its row goes, and at any
  // drop or dragend in the page; the list's own drop reads the drag first, so that end waits a turn.
  if (internalDragId !== null && !inputs.events.some((event) => event.id === internalDragId)) {
    setInternalDragId(null);
  }
  useLayoutEffect(() => {
    if (internalDragId === null) internalRef.current = null;
  }, [internalDragId]);
  useEffect(() => {
    if (!dragging) return undefined;
    let pending: ReturnType<typeof setTimeout> | undefined;
    const end = () => {
      clearTimeout(pending);
      pending = setTimeout(() => {
        internalRef.current = null;
        setInternalDragId(null);
        const own = ownSharedRef.current;
        ownSharedRef.current = null;
        const { draggingTask: shared, setDraggingTask: setShared } = latest.current;
        if (own !== null && shared?.id === own) setShared(null);
      }, 0);
    };
    window.addEventListener('drop', end, true);
    window.addEventListener('dragend', end, true);
    return () => {
      window.removeEventListener('drop', end, true);
      window.removeEventListener('dragend', end, true);
      clearTimeout(pending);
    };
  }, [dragging, latest]);

  const handlers = useMemo<DayListDragHandlers>(() => {
    const pointAt = (target: DayListDropTarget | null) => {
      if (sameTarget(targetRef.current, target)) return;
      targetRef.current = target;
      setDropTarget(target);
    };
    const clear = () => {
      internalRef.current = null;
      setInternalDragId(null);
      pointAt(null);
    };
    const acceptMove = (drag: DragEvent) => {
      drag.preventDefault();
      drag.dataTransfer.dropEffect = 'move';
    };
    const sharedIsUsable = () => {
      const shared = latest.current.draggingTask;
      return shared !== null && !isTempId(shared.id);
    };

    return {
      rowDragStart: (event, drag) => {
        internalRef.current = event.id;
        setInternalDragId(event.id);
        const task = latest.current.tasksById.get(event.id);
        ownSharedRef.current = task ? event.id : null;
        if (task) latest.current.setDraggingTask(draggingTaskFrom(task));
        drag.dataTransfer.setData('text/plain', event.id);
        drag.dataTransfer.setData(TASK_DRAG_MIME, event.id);
        drag.dataTransfer.effectAllowed = 'move';
        // The drag state's chip follows the pointer, as for a task list row, instead of the
        // engine's picture of the row (an opaque white box on a display without a compositor).
        hideEngineDragImage(drag.dataTransfer);
      },
      dragEnd: () => {
        clear();
        latest.current.setDraggingTask(null);
      },
      rowDragOver: (drag, dayIso, period, index, rowId) => {
        const internal = internalRef.current;
        const shared = latest.current.draggingTask;
        const accepts = internal ? internal !== rowId : sharedIsUsable() && shared?.id !== rowId;
        if (!accepts) {
          // Over itself a row takes no drop, not even through the rows around it, and shows no line.
          drag.stopPropagation();
          if (internal === rowId || shared?.id === rowId) pointAt(null);
          return;
        }
        acceptMove(drag);
        const box = drag.currentTarget.getBoundingClientRect();
        const upperHalf = drag.clientY < box.top + box.height / 2;
        pointAt({ dayIso, period, index: upperHalf ? index : index + 1 });
      },
      containerDragOver: (drag) => {
        if (internalRef.current || sharedIsUsable()) acceptMove(drag);
      },
      emptyPeriodDragOver: (drag, dayIso, period) => {
        if (!internalRef.current && !sharedIsUsable()) return;
        acceptMove(drag);
        pointAt({ dayIso, period, index: 0 });
      },
      drop: (drag) => {
        drag.preventDefault();
        drag.stopPropagation();
        const target = targetRef.current;
        const internal = internalRef.current;
        const {
          draggingTask: shared,
          setDraggingTask: setShared,
          events,
          tasksById,
          dayWindow,
          changes,
        } = latest.current;
        clear();
        if (shared) setShared(null);
        // Until the previous drop has been answered, a drop does nothing.
        if (dropping.current || !target) return;
        const day = parseLocalIsoDate(target.dayIso);
        const draggedId = internal ?? shared?.id ?? null;
        const task = draggedId ? tasksById.get(draggedId) : undefined;
        if (!day || !task) return;
        const placed = computeDayListDrop({
          target,
          day,
          events,
          internalDragId: internal,
          sharedTask: shared,
          storedSchedule: task.schedule,
          dayWindow,
        });
        if (placed.kind === 'none') return;
        dropping.current = true;
        const settled = () => {
          dropping.current = false;
        };
        if (placed.kind === 'schedule') {
          void changes
            .attachSchedule(task, placed.start, placed.end, dayListMessages.schedule)
            .finally(settled);
        } else if (task.schedule) {
          const schedule = { ...task.schedule, id: placed.scheduleId };
          void changes
            .moveSchedule(task, schedule, placed.start, placed.end, dayListMessages.move)
            .finally(settled);
        } else {
          settled();
        }
      },
    };
  }, [latest]);

  return { internalDragId, dropTarget: dragging ? dropTarget : null, handlers };
}
