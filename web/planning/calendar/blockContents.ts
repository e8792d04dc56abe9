// What a block on the grid shows and how it is sized, from its event, position and layout.
import { shortDuration } from '../../shell/kit/duration';
import type { CalendarEvent } from './calendarEvent';
import { MIN_DRAWN_HEIGHT, minutesForPixels } from './gridGeometry';
import type { BlockLayout } from './overlapLayout';
import { formatTimeOfDay } from './clock';

export type BlockSize = 'compact' | 'medium' | 'tall';

const COMPACT_MAX_MINUTES = 15;
const MEDIUM_MAX_MINUTES = 45;
/** Titles longer than this leave no room for the inline label in a compact block. */
const COMPACT_LABEL_MAX_TITLE = 14;
const COMPACT_GAP = 2;
/** What a block gives up of its column's width: when it shares it, and when it has it alone. */
const SHARED_INSET_PX = 6;
const ALONE_INSET_PX = 8;
/** Either kind of card gives this much of its width to its borders (4 px left, or 2 px a side). */
const CARD_BORDERS_PX = 4;
/** The body's left padding, where its text starts. */
export const BODY_INSET_REM = 0.75;

export const isTaskEvent = (event: CalendarEvent) => event.taskType !== undefined;
export const isCompletedTask = (event: CalendarEvent) => isTaskEvent(event) && event.status === 'Completed';
export const isCanceledEvent = (event: CalendarEvent) => !isTaskEvent(event) && event.isCanceled === true;

export function isInFocus(event: CalendarEvent, now: number): boolean {
  return (
    isTaskEvent(event) &&
    event.status !== 'Completed' &&
    event.start.getTime() <= now &&
    now < event.end.getTime()
  );
}

export function blockSize(event: CalendarEvent, computedHeight: number): BlockSize {
  const drawnMinutes = minutesForPixels(computedHeight);
  if (drawnMinutes <= COMPACT_MAX_MINUTES || event.taskType === 'quick') return 'compact';
  return drawnMinutes <= MEDIUM_MAX_MINUTES ? 'medium' : 'tall';
}

/** The real length in whole minutes, at least 1: 45min, 1h05, 2h. */
export function durationLabel(event: CalendarEvent): string {
  return shortDuration(Math.max(1, Math.round((event.end.getTime() - event.start.getTime()) / 60_000) || 1));
}

export function displayTitle(event: CalendarEvent): string {
  return isCanceledEvent(event) ? `X ${event.title}` : event.title;
}

export interface BlockText {
  inline: string | null;
  secondLine: string | null;
}

export function blockText(event: CalendarEvent, size: BlockSize, inFocus: boolean): BlockText {
  const duration = durationLabel(event);
  const start = formatTimeOfDay(event.start);
  const google = event.isGoogleEvent === true;
  if (size === 'compact') {
    const fits = displayTitle(event).length <= COMPACT_LABEL_MAX_TITLE;
    return { inline: fits ? (google ? 'Google Calendar' : duration) : null, secondLine: null };
  }
  if (size === 'medium') {
    const inline = google ? 'Google Calendar' : inFocus ? 'em foco' : `${start} · ${duration}`;
    return { inline, secondLine: null };
  }
  const secondLine = google
    ? `${start} · Google Calendar`
    : inFocus
      ? 'em foco'
      : `${start} – ${formatTimeOfDay(event.end)} · ${duration}`;
  return { inline: null, secondLine };
}

export interface BlockBox {
  top: number;
  height: number;
  left: string;
  width: string;
  marginBottom: number;
}

export function blockBox(
  position: { top: number; height: number },
  layout: Pick<BlockLayout, 'left' | 'width' | 'total'>,
  size: BlockSize,
): BlockBox {
  const compact = size === 'compact';
  return {
    top: position.top,
    height: Math.max(MIN_DRAWN_HEIGHT, position.height - (compact ? COMPACT_GAP : 0)),
    left: `${layout.left}%`,
    width:
      layout.total > 1 ? `calc(${layout.width}% - ${SHARED_INSET_PX}px)` : `calc(100% - ${ALONE_INSET_PX}px)`,
    marginBottom: compact ? COMPACT_GAP : 0,
  };
}

/** How wide a day's column is drawn. */
export interface ColumnWidth {
  /** Pixels of the column's inside, where its blocks are placed. */
  width: number;
  /** Pixels of one rem, which the body's padding is counted in. */
  rem: number;
}

/**
 * Whether a block has room for any of its text in `column` (not yet measured: null): a card whose
 * inside is no wider than the body's left padding would show not one letter, nor its button.
 */
export function hasRoomForBody(
  layout: Pick<BlockLayout, 'width' | 'total'>,
  column: ColumnWidth | null,
): boolean {
  if (!column) return true;
  const drawn =
    layout.total > 1 ? (column.width * layout.width) / 100 - SHARED_INSET_PX : column.width - ALONE_INSET_PX;
  return drawn - CARD_BORDERS_PX > BODY_INSET_REM * column.rem;
}

/** Placeholder blocks while loading, by column index modulo 7: (first slot, slots). */
export const placeholderSlots: readonly (readonly (readonly [number, number])[])[] = [
  [],
  [[8, 4]],
  [],
  [
    [6, 3],
    [16, 2],
  ],
  [[10, 4]],
  [],
  [[12, 3]],
];
