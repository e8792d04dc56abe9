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
    width: layout.total > 1 ? `calc(${layout.width}% - 6px)` : 'calc(100% - 8px)',
    marginBottom: compact ? COMPACT_GAP : 0,
  };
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
