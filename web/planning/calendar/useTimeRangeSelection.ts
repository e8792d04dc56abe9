// Selecting a time range on empty slots, to create something there.
import { useCallback, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { finishedRange, type TimeRange } from './selectionRange';
import { useLatest } from '../../shell/kit/useLatest';
import { atMinutes } from './days';

export interface SelectionInProgress extends TimeRange {
  isSelecting: boolean;
}

export interface PointerPosition {
  x: number;
  y: number;
}

export type SelectionChangeHandler = (range: TimeRange | null, position: PointerPosition | null) => void;
export type TimeRangeSelectHandler = (start: Date, end: Date, position: PointerPosition) => void;

export function useTimeRangeSelection(
  isInteractingWithEvent: boolean,
  onSelectionChange?: SelectionChangeHandler,
  onTimeRangeSelect?: TimeRangeSelectHandler,
) {
  const [selection, setSelection] = useState<SelectionInProgress | null>(null);
  const [persistentSelection, setPersistentSelection] = useState<TimeRange | null>(null);
  const latest = useLatest({ isInteractingWithEvent, onSelectionChange, onTimeRangeSelect });
  const inProgress = useRef<SelectionInProgress | null>(null);

  const update = useCallback((next: SelectionInProgress | null) => {
    inProgress.current = next;
    setSelection(next);
  }, []);

  const handleMouseDown = useCallback(
    (day: Date, hour: number, minute: number) => {
      if (latest.current.isInteractingWithEvent) return;
      const at = atMinutes(day, hour * 60 + minute);
      setPersistentSelection(null);
      latest.current.onSelectionChange?.(null, null);
      update({ startDate: at, endDate: at, isSelecting: true });
    },
    [latest, update],
  );

  const handleMouseEnter = useCallback(
    (day: Date, hour: number, minute: number) => {
      const current = inProgress.current;
      if (!current?.isSelecting) return;
      const at = atMinutes(day, hour * 60 + minute);
      if (at.getTime() !== current.endDate.getTime()) update({ ...current, endDate: at });
    },
    [update],
  );

  const finalizeSelection = useCallback(
    (pointer: ReactMouseEvent | MouseEvent) => {
      const current = inProgress.current;
      if (!current?.isSelecting) return;
      const range = finishedRange(current.startDate, current.endDate);
      const position = { x: pointer.clientX, y: pointer.clientY };
      setPersistentSelection(range);
      latest.current.onSelectionChange?.(range, position);
      latest.current.onTimeRangeSelect?.(range.startDate, range.endDate, position);
      update(null);
    },
    [latest, update],
  );

  const cancelSelection = useCallback(() => {
    update(null);
    setPersistentSelection(null);
    latest.current.onSelectionChange?.(null, null);
  }, [latest, update]);

  return {
    selection,
    persistentSelection,
    handleMouseDown,
    handleMouseEnter,
    finalizeSelection,
    cancelSelection,
  };
}
