// Where the main screen puts its parts, which depends on the mode, the number of days and the
// sidebar.
import { sameDay } from '../planning/calendar/days';
import type { CalendarEvent } from '../planning/calendar/calendarEvent';
import type { ViewMode } from './screenPreferences';

export interface LayoutInput {
  viewMode: ViewMode;
  dayCount: number;
  sidebarOpen: boolean;
}

/** The composer sits large in the middle only on an empty single day of the list. */
export function isComposerCompact(
  viewMode: ViewMode,
  dayCount: number,
  focusDate: Date,
  events: readonly CalendarEvent[],
): boolean {
  if (viewMode !== 'list' || dayCount !== 1) return true;
  return events.some((event) => sameDay(event.start, focusDate));
}

export function headerRowClass({ viewMode, dayCount, sidebarOpen }: LayoutInput): string {
  if (dayCount === 1) return 'w-4/5 mx-auto';
  if (sidebarOpen) return 'w-full';
  return viewMode === 'list' ? 'w-4/5 max-w-[1280px] mx-auto' : 'ml-[60px]';
}

export function gridAreaClass(dayCount: number): string {
  return `${dayCount === 1 ? 'w-4/5 mx-auto' : 'px-[2rem]'} pb-[var(--float-clearance,0px)]`;
}

/**
 * The room the views keep clear at the end of their scroll, under the collapsed composer (its
 * distance from the bottom, its one-line height and a gap), so that their last row or block can
 * be scrolled above it.
 */
export function composerClearance(compact: boolean): string {
  return `${(compact ? 20 : 40) + 56 + 16}px`;
}
