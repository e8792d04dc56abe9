// One event's block in a day column. Memoised on plain values, so a pointer move redraws only
// the block that moves.
import { memo, type MouseEvent as ReactMouseEvent } from 'react';
import { resolveCategoryPalette } from '../categories/palette';
import type { CalendarEvent } from './calendarEvent';
import {
  BODY_INSET_REM,
  blockBox,
  blockSize,
  blockText,
  displayTitle,
  isCanceledEvent,
  isCompletedTask,
  isTaskEvent,
} from './blockContents';
import { edgeAt, type ResizeHandle } from './dragMaths';
import { restingPlacement } from './blockPlacement';

export type BlockInteraction = 'moving' | 'resizing' | null;

export interface EventBlockHandlers {
  onMouseDown: (pointer: ReactMouseEvent, event: CalendarEvent, handle?: ResizeHandle) => void;
  onClick: (pointer: ReactMouseEvent, event: CalendarEvent) => void;
  onContextMenu: (pointer: ReactMouseEvent, event: CalendarEvent) => void;
  onToggleCompletion?: (event: CalendarEvent) => void;
}

interface EventBlockProps {
  event: CalendarEvent;
  top: number;
  height: number;
  left: number;
  width: number;
  total: number;
  /** False for a share of a crowded column too narrow for any of its text. */
  hasBody: boolean;
  clippedTop: boolean;
  clippedBottom: boolean;
  inFocus: boolean;
  interaction: BlockInteraction;
  /** Shown above a block while it moves. */
  tooltip: string | null;
  largeButton: boolean;
  handlers: EventBlockHandlers;
}

function CheckIcon() {
  return (
    <svg viewBox="0 0 16 16" className="h-3/5 w-3/5" fill="none" stroke="currentColor" strokeWidth={2.5}>
      <path d="M3.5 8.5l3 3 6-7" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

/** Above the blocks at rest (`z-10`) while it moves or is resized. */
function stackLevel(interaction: 'moving' | 'resizing'): number {
  return interaction === 'moving' ? 30 : 20;
}

export const EventBlock = memo(function EventBlock({
  event,
  top,
  height,
  left,
  width,
  total,
  hasBody,
  clippedTop,
  clippedBottom,
  inFocus,
  interaction,
  tooltip,
  largeButton,
  handlers,
}: EventBlockProps) {
  const size = blockSize(event, height);
  const box = blockBox({ top, height }, { left, width, total }, size);
  const compact = size === 'compact';
  const task = isTaskEvent(event);
  const completed = isCompletedTask(event);
  const dimmed = completed || isCanceledEvent(event);
  const google = event.isGoogleEvent === true;
  const text = hasBody ? blockText(event, size, inFocus) : null;
  const showButton = task && !compact && hasBody;
  const resizableTop = !google && !clippedTop;
  const resizableBottom = !google && !clippedBottom;
  const edges = [resizableTop ? 'top' : '', resizableBottom ? 'bottom' : ''].filter(Boolean).join(' ');
  const edgeUnder = (pointer: ReactMouseEvent<HTMLElement>) => {
    const rect = pointer.currentTarget.getBoundingClientRect();
    return edgeAt(pointer.clientY - rect.top, rect.height, { top: resizableTop, bottom: resizableBottom });
  };

  // A share too narrow for text goes without the blurred shadow (and a text colour): a busy week
  // lays hundreds of them side by side, where the shadows only darken one another, and painting
  // them took a third of the time of showing that week.
  const colours = google
    ? 'border-2 border-dotted border-green-500 bg-green-500/10 text-green-200'
    : (() => {
        const palette = resolveCategoryPalette(event.categoryId, event.type, event.categoryColor);
        return `border-l-4 ${palette.border} ${palette.bgSoft} ${hasBody ? 'text-gray-100 shadow-md shadow-black/30' : ''}`;
      })();
  // A share with no body is a stripe a few pixels wide, where a rounded corner cannot be told
  // from a square one; painting the round ends of hundreds of them took half of the paint.
  const corners = hasBody ? `${clippedTop ? '' : 'rounded-t-md'} ${clippedBottom ? '' : 'rounded-b-md'}` : '';

  // The block that moves is redrawn at every step of the pointer: it is placed inline.
  const resting = interaction ? null : restingPlacement(box, dimmed);

  return (
    <div
      data-event-id={event.id}
      data-block-size={size}
      // The theme draws the resize strips along these edges; a week of blocks makes no elements
      // for them.
      data-resize-edges={edges || undefined}
      className={`event-card absolute ${resting?.className ?? ''} cursor-pointer select-none ${hasBody ? 'flex flex-col overflow-visible' : ''} ${colours} ${corners} ${
        inFocus && !google ? 'ring-1 ring-white/40' : ''
      }`}
      style={
        interaction
          ? {
              top: box.top,
              height: box.height,
              left: box.left,
              width: box.width,
              marginBottom: box.marginBottom,
              opacity: 0.85,
              zIndex: stackLevel(interaction),
            }
          : resting?.style
      }
      onMouseDown={(pointer) => handlers.onMouseDown(pointer, event, edgeUnder(pointer))}
      onClick={(pointer) => handlers.onClick(pointer, event)}
      onContextMenu={(pointer) => handlers.onContextMenu(pointer, event)}
    >
      {tooltip ? (
        <div className="pointer-events-none absolute bottom-full left-0 mb-1 whitespace-nowrap rounded bg-gray-900/95 px-2 py-0.5 text-xs text-gray-100 shadow">
          {tooltip}
        </div>
      ) : null}
      {/* The padding sits inside, so that a narrow share of a column keeps its width instead of
          growing over its neighbour to fit the padding. A card no wider than that padding has
          none: not one letter of its text could show. */}
      {text ? (
        <div
          className="event-card-body flex h-full min-w-0 flex-col overflow-hidden"
          style={{
            paddingLeft: `${BODY_INSET_REM}rem`,
            paddingRight: showButton ? '2rem' : `${BODY_INSET_REM}rem`,
            paddingTop: compact ? 0 : '0.25rem',
            paddingBottom: compact ? 0 : '0.25rem',
          }}
        >
          <div
            className={`flex min-w-0 items-baseline gap-1.5 overflow-hidden ${compact ? 'h-full items-center' : ''}`}
          >
            <span
              className={`truncate font-medium ${compact ? 'text-[11px] leading-none' : 'text-xs'} ${
                dimmed ? 'line-through' : ''
              }`}
            >
              {displayTitle(event)}
            </span>
            {text.inline ? (
              <span className="event-time-inline shrink-0 whitespace-nowrap text-[10px] leading-none opacity-70">
                {text.inline}
              </span>
            ) : null}
          </div>
          {text.secondLine ? <div className="truncate text-[11px] opacity-70">{text.secondLine}</div> : null}
        </div>
      ) : null}
      {showButton ? (
        <button
          type="button"
          title={completed ? 'Desmarcar como concluída' : 'Marcar como concluída'}
          aria-label={completed ? 'Desmarcar como concluída' : 'Marcar como concluída'}
          className={`absolute right-1.5 top-1.5 flex items-center justify-center rounded-full ${
            largeButton ? 'h-6 w-6' : 'h-4 w-4'
          } ${completed ? 'bg-green-500 text-white' : 'border border-gray-300/70 hover:border-white'}`}
          onMouseDown={(pointer) => pointer.stopPropagation()}
          onClick={(pointer) => {
            pointer.stopPropagation();
            handlers.onToggleCompletion?.(event);
          }}
        >
          {completed ? <CheckIcon /> : null}
        </button>
      ) : null}
    </div>
  );
});
