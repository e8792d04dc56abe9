// The menu of one block: start, complete, rename, new times, category, reschedule, delete.
import { useLayoutEffect, useRef, useState } from 'react';
import { useEscapeToClose } from '../../shell/kit/useEscapeToClose';
import { createPortal } from 'react-dom';
import type { CalendarEvent } from './calendarEvent';
import { isAwaitingSave, isScheduleAwaitingSave, menuActions } from './eventMenuActions';
import { EventMenuActionRow } from './EventMenuActionRow';
import { EventMenuHeader } from './EventMenuHeader';
import { placeAtPointer } from '../../shell/kit/placement';

export const MENU_WIDTH = 240;

export interface EventMenuActionProps {
  onRemoveEvent?: (event: CalendarEvent) => void;
  onRemoveEventAndTask?: (event: CalendarEvent) => void;
  onMarkAsCompleted?: (event: CalendarEvent) => void;
  onStartTask?: (event: CalendarEvent) => void;
  onUpdateTitle?: (event: CalendarEvent, title: string) => Promise<void> | void;
  onReschedule?: (event: CalendarEvent, date: Date) => Promise<void> | void;
  onChangeCategory?: (event: CalendarEvent, name: string) => void;
  onUpdateTime?: (event: CalendarEvent, start: Date, end: Date) => void;
}

export interface EventContextMenuProps extends EventMenuActionProps {
  isOpen: boolean;
  event: CalendarEvent | null;
  position: { x: number; y: number } | null;
  onClose: () => void;
}

export function EventContextMenu({ isOpen, event, position, onClose, ...actions }: EventContextMenuProps) {
  if (!isOpen || !event || !position) return null;
  // Closing unmounts the panel, which resets every list, field and edit in it.
  return createPortal(
    <MenuPanel key={event.id} event={event} position={position} onClose={onClose} {...actions} />,
    document.body,
  );
}

function MenuPanel({
  event,
  position,
  onClose,
  ...actions
}: EventMenuActionProps & { event: CalendarEvent; position: { x: number; y: number }; onClose: () => void }) {
  const panel = useRef<HTMLDivElement>(null);
  const [placement, setPlacement] = useState<{ top: number; left: number } | null>(null);
  useEscapeToClose(true, onClose);

  // Drawn invisible at the pointer first, measured, then placed inside the window.
  useLayoutEffect(() => {
    const element = panel.current;
    if (!element) return;
    const { width, height } = element.getBoundingClientRect();
    setPlacement(
      placeAtPointer(position, { width, height }, { width: window.innerWidth, height: window.innerHeight }),
    );
  }, [position, event]);

  const available = menuActions(event, {
    onStartTask: Boolean(actions.onStartTask),
    onMarkAsCompleted: Boolean(actions.onMarkAsCompleted),
    onUpdateTitle: Boolean(actions.onUpdateTitle),
    onUpdateTime: Boolean(actions.onUpdateTime),
    onChangeCategory: Boolean(actions.onChangeCategory),
    onReschedule: Boolean(actions.onReschedule),
    onRemoveEvent: Boolean(actions.onRemoveEvent),
  });
  const awaitingSave = isAwaitingSave(event);
  const scheduleAwaitingSave = isScheduleAwaitingSave(event);

  return (
    <div className="fixed inset-0 z-[100]" data-testid="event-menu-layer" onClick={onClose}>
      <div
        ref={panel}
        role="menu"
        aria-label="Ações do evento"
        className="fixed rounded-xl border border-white/10 bg-gray-900/95 p-3 text-sm text-gray-100 shadow-2xl backdrop-blur"
        style={{
          width: MENU_WIDTH,
          top: placement?.top ?? position.y,
          left: placement?.left ?? position.x,
          visibility: placement ? 'visible' : 'hidden',
        }}
        onClick={(click) => click.stopPropagation()}
        onMouseDown={(press) => press.stopPropagation()}
      >
        <EventMenuHeader
          event={event}
          available={available}
          awaitingSave={awaitingSave}
          scheduleAwaitingSave={scheduleAwaitingSave}
          onClose={onClose}
          onUpdateTitle={actions.onUpdateTitle}
          onUpdateTime={actions.onUpdateTime}
          onChangeCategory={actions.onChangeCategory}
        />
        <EventMenuActionRow
          event={event}
          available={available}
          awaitingSave={awaitingSave}
          scheduleAwaitingSave={scheduleAwaitingSave}
          onClose={onClose}
          onStartTask={actions.onStartTask}
          onMarkAsCompleted={actions.onMarkAsCompleted}
          onReschedule={actions.onReschedule}
          onRemoveEvent={actions.onRemoveEvent}
          onRemoveEventAndTask={actions.onRemoveEventAndTask}
        />
      </div>
    </div>
  );
}
