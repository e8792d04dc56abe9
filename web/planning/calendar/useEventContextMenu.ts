// The block's context menu: opened by a right-click, or a click that did not follow a move.
import { useCallback, useState, type MouseEvent as ReactMouseEvent } from 'react';
import type { CalendarEvent } from './calendarEvent';

export interface ContextMenuState {
  isOpen: boolean;
  event: CalendarEvent | null;
  position: { x: number; y: number } | null;
}

const closed: ContextMenuState = { isOpen: false, event: null, position: null };

export function useEventContextMenu() {
  const [contextMenu, setContextMenu] = useState<ContextMenuState>(closed);

  const handleEventRightClick = useCallback((pointer: ReactMouseEvent, block: CalendarEvent) => {
    pointer.preventDefault();
    pointer.stopPropagation();
    setContextMenu({ isOpen: true, event: block, position: { x: pointer.clientX, y: pointer.clientY } });
  }, []);

  const closeContextMenu = useCallback(() => setContextMenu(closed), []);

  return { contextMenu, handleEventRightClick, closeContextMenu };
}
