// One day's column: its slots, its blocks, the selection and the drop preview drawn in it.
// Memoised: a column redraws only when its own events or overlays change.
import {
  memo,
  useInsertionEffect,
  useMemo,
  type DragEvent as ReactDragEvent,
  type MouseEvent as ReactMouseEvent,
} from 'react';
import { hasRoomForBody, placeholderSlots, type ColumnWidth } from './blockContents';
import type { CalendarEvent } from './calendarEvent';
import { EventBlock, type BlockInteraction, type EventBlockHandlers } from './EventBlock';
import {
  MIN_DRAWN_HEIGHT,
  SLOT_HEIGHT,
  clipFlagsIn,
  daySpan,
  positionIn,
  slotAtY,
  slotMinuteAt,
  timeSlots,
  yForTime,
} from './gridGeometry';
import { isInFocus } from './blockContents';
import { inBand } from './drawnHours';
import { dayLayouts } from './overlapLayout';
import { formatTimeOfDay } from './clock';
import { insertPendingDeclarations } from '../../shell/kit/declarationClasses';

export interface SlotPointerHandlers {
  onSlotMouseDown: (day: Date, hour: number, minute: number) => void;
  onSlotHover: (day: Date, hour: number, minute: number) => void;
  onSlotDragOver: (pointer: ReactDragEvent, day: Date, hour: number, minute: number) => void;
  onSlotDrop: (pointer: ReactDragEvent, day: Date, hour: number, minute: number) => void;
}

export interface ActiveBlock {
  eventId: string;
  interaction: BlockInteraction;
  tooltip: string | null;
}

interface DayColumnProps {
  day: Date;
  columnIndex: number;
  dayEvents: readonly CalendarEvent[];
  /** The band of the column (px) whose blocks are drawn; the block that moves always is. */
  drawnFrom: number;
  drawnTo: number;
  /** How wide the column is drawn, once measured. */
  column: ColumnWidth | null;
  /** The current minute, for the blocks in focus. */
  nowMinute: number;
  isLoading: boolean;
  active: ActiveBlock | null;
  /** The selection clipped to this day (ms), and whether its end line is drawn. */
  selectionStart: number | null;
  selectionEnd: number | null;
  showSelectionEnd: boolean;
  previewStart: number | null;
  previewEnd: number | null;
  previewTitle: string | null;
  largeButtons: boolean;
  blockHandlers: EventBlockHandlers;
  slotHandlers: SlotPointerHandlers;
}

// The same rows in every column and every redraw, so a column redrawn for its blocks skips them.
const slotRows = timeSlots.map((slot) => (
  <div
    key={`${slot.hour}:${slot.minute}`}
    className={slot.minute === 30 ? 'border-b border-white/10' : ''}
    style={{ height: SLOT_HEIGHT }}
  />
));

function slotUnderPointer(pointer: ReactMouseEvent) {
  const rect = pointer.currentTarget.getBoundingClientRect();
  const { slot, offsetY } = slotAtY(pointer.clientY - rect.top);
  return { hour: slot.hour, minute: slotMinuteAt(slot, offsetY) };
}

function Placeholders({ columnIndex }: { columnIndex: number }) {
  return (
    <>
      {(placeholderSlots[columnIndex % 7] ?? []).map(([first, slots]) => (
        <div
          key={first}
          data-testid="calendar-placeholder"
          className="pointer-events-none absolute inset-x-1 rounded-md bg-white"
          style={{
            top: first * SLOT_HEIGHT,
            height: slots * SLOT_HEIGHT - 2,
            animation: 'calendar-skeleton-pulse 3.6s cubic-bezier(0.45, 0, 0.55, 1) infinite',
          }}
        />
      ))}
    </>
  );
}

function TimePill({ at, style }: { at: Date; style: React.CSSProperties }) {
  return (
    <div
      className="pointer-events-none absolute left-1 z-40 rounded-full bg-red-500 px-1.5 text-[10px] leading-[14px] text-white"
      style={style}
    >
      {formatTimeOfDay(at)}
    </div>
  );
}

function SelectionLines({ start, end, showEnd }: { start: Date; end: Date; showEnd: boolean }) {
  const startY = yForTime(start) - 1;
  const endY = yForTime(end) - 1;
  return (
    <>
      <div className="pointer-events-none absolute inset-x-0 z-40 h-0.5 bg-red-500" style={{ top: startY }} />
      <TimePill at={start} style={{ top: startY - 14 }} />
      {showEnd ? (
        <>
          <div
            className="pointer-events-none absolute inset-x-0 z-40 h-0.5 bg-red-500"
            style={{ top: endY }}
          />
          <TimePill at={end} style={{ top: endY + 3 }} />
        </>
      ) : null}
    </>
  );
}

function DropPreview({ start, end, title }: { start: Date; end: Date; title: string }) {
  const top = yForTime(start);
  const height = Math.max(MIN_DRAWN_HEIGHT, yForTime(end) - top);
  return (
    <div
      data-testid="drop-preview"
      className="pointer-events-none absolute inset-x-1 z-40 rounded-md border-2 border-dashed border-white/80 bg-white/10"
      style={{ top, height }}
    >
      <div className="absolute bottom-full left-0 mb-1 whitespace-nowrap rounded bg-gray-900/95 px-2 py-0.5 text-xs text-gray-100">
        {formatTimeOfDay(start)} – {formatTimeOfDay(end)}
      </div>
      <div className="truncate px-2 py-0.5 text-xs text-white">{title}</div>
    </div>
  );
}

export const DayColumn = memo(function DayColumn({
  day,
  columnIndex,
  dayEvents,
  drawnFrom,
  drawnTo,
  column,
  nowMinute,
  isLoading,
  active,
  selectionStart,
  selectionEnd,
  showSelectionEnd,
  previewStart,
  previewEnd,
  previewTitle,
  largeButtons,
  blockHandlers,
  slotHandlers,
}: DayColumnProps) {
  const layouts = dayLayouts(dayEvents);
  const span = useMemo(() => daySpan(day), [day]);
  // The classes that place this column's blocks, new ones among them, before the page is drawn.
  useInsertionEffect(insertPendingDeclarations);
  const now = nowMinute * 60_000;
  const acceptDragOverSlot = (pointer: ReactDragEvent<HTMLDivElement>) => {
    const { hour, minute } = slotUnderPointer(pointer);
    slotHandlers.onSlotDragOver(pointer, day, hour, minute);
  };
  return (
    <div
      data-day={day.toDateString()}
      className="relative border-l border-white/5"
      onMouseDown={(pointer) => {
        const { hour, minute } = slotUnderPointer(pointer);
        slotHandlers.onSlotMouseDown(day, hour, minute);
      }}
      onMouseMove={(pointer) => {
        const { hour, minute } = slotUnderPointer(pointer);
        slotHandlers.onSlotHover(day, hour, minute);
      }}
      // Entering a slot accepts the drag as hovering over it does: WebKit decides a drop on the
      // element just entered from the enter event alone.
      onDragEnter={acceptDragOverSlot}
      onDragOver={acceptDragOverSlot}
      onDrop={(pointer) => {
        const { hour, minute } = slotUnderPointer(pointer);
        slotHandlers.onSlotDrop(pointer, day, hour, minute);
      }}
    >
      {slotRows}
      {isLoading ? <Placeholders columnIndex={columnIndex} /> : null}
      {dayEvents.map((event, position) => {
        const { top, height } = positionIn(event, span);
        const isActive = active?.eventId === event.id;
        if (!isActive && !inBand({ from: drawnFrom, to: drawnTo }, top, height)) return null;
        const layout = layouts[position] ?? { left: 0, width: 100, total: 1 };
        const { clippedTop, clippedBottom } = clipFlagsIn(event, span);
        return (
          <EventBlock
            key={event.id}
            event={event}
            top={top}
            height={height}
            left={layout.left}
            width={layout.width}
            total={layout.total}
            hasBody={hasRoomForBody(layout, column)}
            clippedTop={clippedTop}
            clippedBottom={clippedBottom}
            inFocus={isInFocus(event, now)}
            interaction={isActive ? active.interaction : null}
            tooltip={isActive ? active.tooltip : null}
            largeButton={largeButtons}
            handlers={blockHandlers}
          />
        );
      })}
      {selectionStart !== null && selectionEnd !== null ? (
        <SelectionLines
          start={new Date(selectionStart)}
          end={new Date(selectionEnd)}
          showEnd={showSelectionEnd}
        />
      ) : null}
      {previewStart !== null && previewEnd !== null ? (
        <DropPreview start={new Date(previewStart)} end={new Date(previewEnd)} title={previewTitle ?? ''} />
      ) : null}
    </div>
  );
});
