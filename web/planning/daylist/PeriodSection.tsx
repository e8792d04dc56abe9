// One period of a day: its header (which opens the creation row), its rows, or, when empty, the
// button that adds a task and takes drops.
import { memo, useRef, useState, type DragEvent, type FocusEvent, type ReactNode } from 'react';
import { PlusIcon } from '../../shell/kit';
import {
  useWindowedRows,
  windowedList,
  WINDOW_ROW_ATTRIBUTE,
  type ScrollViewport,
} from '../../shell/kit/useWindowedRows';
import type { CalendarEvent } from '../calendar/calendarEvent';
import type { DayListDropTarget } from './dayListDrop';
import { DayListRow, type DayListRowProps, type RowActions, type RowEditField } from './DayListRow';
import type { DayPeriod, PeriodKey } from './periods';
import type { MenuPlacement } from './placeMenu';
import { createRowElementKeeper } from './rowElementKeeper';
import { rowSizes, type ListSize } from './rowSizes';

/** What the list knows about each row at this render. */
export interface RowState {
  now: number;
  hoveredId: string | null;
  menu: { eventId: string; placement: MenuPlacement } | null;
  editing: { eventId: string; field: RowEditField } | null;
  internalDragId: string | null;
  afterSlotEventId: string | null;
  /** Task or schedule ids still temporary. */
  isPending: (event: CalendarEvent) => boolean;
}

export interface PeriodSectionProps {
  period: DayPeriod;
  dayIso: string;
  rows: readonly CalendarEvent[];
  lastEventIdOfDay: string | null;
  size: ListSize;
  rowState: RowState;
  dropTarget: DayListDropTarget | null;
  creationOpen: boolean;
  /** The creation row, drawn at the end of the period or under the row it follows. */
  creationRow: ReactNode;
  actions: RowActions;
  /** The list's scrolling area, which tells the periods what is in view. */
  viewport: ScrollViewport;
  /** How many rows the periods above this one hold, for a first guess of where it starts. */
  rowsAbove: number;
  onOpenCreation: (dayIso: string, period: PeriodKey) => void;
  onContainerDragOver: (drag: DragEvent) => void;
  onEmptyDragOver: (drag: DragEvent, dayIso: string, period: PeriodKey) => void;
}

export function isDone(event: CalendarEvent, now: number): boolean {
  return event.taskType !== undefined ? event.status === 'Completed' : event.end.getTime() <= now;
}

export function isInFocus(event: CalendarEvent, now: number): boolean {
  return (
    event.taskType !== undefined &&
    !isDone(event, now) &&
    event.start.getTime() <= now &&
    now < event.end.getTime()
  );
}

// A row's height before one has been measured, by size.
const ROW_HEIGHT_ESTIMATE: Record<ListSize, number> = { sm: 51, md: 58 };

function rowIdOf(target: EventTarget | null): string | null {
  return target instanceof Element
    ? (target.closest('[data-event-id]')?.getAttribute('data-event-id') ?? null)
    : null;
}

interface PeriodRowInputs extends DayListRowProps {
  windowRow: 'pinned' | 'plain';
  /** What is drawn under the row: the creation row opened after it. */
  after: ReactNode;
}

function drawRow({ windowRow, after, ...row }: PeriodRowInputs) {
  return (
    <div key={row.event.id} {...{ [WINDOW_ROW_ATTRIBUTE]: windowRow }}>
      <DayListRow {...row} />
      {after}
    </div>
  );
}

// Memoised: a change to one period's rows redraws that period alone.
export const PeriodSection = memo(function PeriodSection(props: PeriodSectionProps) {
  const { period, dayIso, rows, rowState, dropTarget, actions, size } = props;
  const look = rowSizes[size];
  const targetHere = dropTarget !== null && dropTarget.dayIso === dayIso && dropTarget.period === period.key;
  // The row holding the keyboard focus stays drawn when it scrolls out of view.
  const [focusedRow, setFocusedRow] = useState<string | null>(null);
  const list = useRef<HTMLDivElement>(null);

  // Rows under the pointer, with a menu, an edit, the focus, the drag or a drop line, or the
  // creation row under them stay drawn wherever they are.
  const pinnedIds = new Set(
    [
      rowState.hoveredId,
      rowState.menu?.eventId,
      rowState.editing?.eventId,
      rowState.internalDragId,
      rowState.afterSlotEventId,
      focusedRow,
    ].filter((id): id is string => typeof id === 'string'),
  );
  const pinned: number[] = [];
  rows.forEach((event, index) => pinnedIds.has(event.id) && pinned.push(index));
  if (targetHere) pinned.push(Math.min(dropTarget.index, rows.length - 1));
  const windowed = useWindowedRows(
    props.viewport,
    list,
    rows.length,
    `day-${size}`,
    ROW_HEIGHT_ESTIMATE[size],
    pinned,
    props.rowsAbove,
  );
  const [keptRows] = useState(createRowElementKeeper);
  keptRows.startDrawing();
  const openCreation = () => props.onOpenCreation(dayIso, period.key);
  const onFocus = (event: FocusEvent) => setFocusedRow(rowIdOf(event.target));
  const onBlur = (event: FocusEvent) => {
    if (rowIdOf(event.relatedTarget) !== rowIdOf(event.target)) setFocusedRow(null);
  };

  return (
    <section aria-label={period.label} className="mb-3">
      <button
        type="button"
        title={`Nova tarefa (${period.label})`}
        onClick={openCreation}
        className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-[0.7rem] font-semibold uppercase tracking-wider text-gray-500 hover:bg-white/5 hover:text-gray-300"
      >
        <span>{period.label}</span>
        <span className="font-normal text-gray-600">{rows.length}</span>
      </button>
      {rows.length === 0 && !props.creationOpen ? (
        <button
          type="button"
          onClick={openCreation}
          onDragOver={(drag) => props.onEmptyDragOver(drag, dayIso, period.key)}
          onDrop={actions.drop}
          className={`mx-2 mt-1 flex w-[calc(100%-1rem)] items-center gap-2 rounded-md border border-dashed px-2 py-2 ${look.meta} transition-colors ${targetHere ? 'border-[#c9a8f5] bg-[#c9a8f5]/10 text-gray-200' : 'border-white/10 text-gray-500 hover:border-white/20 hover:text-gray-300'}`}
        >
          <span className="flex h-4 w-4 items-center justify-center rounded-full border border-current">
            <PlusIcon className="h-2.5 w-2.5" />
          </span>
          Adicionar tarefa
        </button>
      ) : (
        <div
          data-testid="period-rows"
          onDragOver={props.onContainerDragOver}
          onDrop={actions.drop}
          onFocus={onFocus}
          onBlur={onBlur}
        >
          <div ref={list}>
            {windowedList(windowed, (index) => {
              const event = rows[index];
              if (event === undefined) return null;
              const done = isDone(event, rowState.now);
              const pending = event.taskType !== undefined && rowState.isPending(event);
              const isTask = event.taskType !== undefined && !event.isGoogleEvent;
              const creatingAfter = rowState.afterSlotEventId === event.id;
              return keptRows.row(
                event.id,
                {
                  event,
                  dayIso,
                  period: period.key,
                  index,
                  size,
                  done,
                  inFocus: isInFocus(event, rowState.now),
                  editable: isTask && !done && !pending,
                  pending,
                  bordered: event.id !== props.lastEventIdOfDay,
                  hovered: rowState.hoveredId === event.id,
                  menuPlacement: rowState.menu?.eventId === event.id ? rowState.menu.placement : null,
                  editing: rowState.editing?.eventId === event.id ? rowState.editing.field : null,
                  dropLineAbove: targetHere && dropTarget.index === index,
                  dropLineBelow: targetHere && index === rows.length - 1 && dropTarget.index === rows.length,
                  dragged: rowState.internalDragId === event.id,
                  creatingAfter,
                  actions,
                  windowRow: pinnedIds.has(event.id) || creatingAfter ? 'pinned' : 'plain',
                  after: creatingAfter ? props.creationRow : null,
                },
                drawRow,
              );
            })}
          </div>
          {props.creationOpen && props.creationRow}
        </div>
      )}
    </section>
  );
});
