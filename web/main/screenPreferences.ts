import { startOfDay } from '../planning/calendar/days';
import {
  GRID_DAY_COUNT_KEY,
  LIST_DAY_COUNT_KEY,
  ONBOARDING_FOCUS_DATE_KEY,
  SIDEBAR_OPEN_KEY,
  VIEW_MODE_KEY,
  readStored,
  removeStored,
} from '../shell/kit/localStore';

// The main screen's per-device preferences in local storage. An unreadable value counts as
// absent, a failed write is simply not kept.

export type ViewMode = 'list' | 'grid';

export const LIST_DAY_COUNTS = [1, 3] as const;
export const GRID_DAY_COUNTS = [1, 3, 5, 7] as const;

export type ListDayCount = (typeof LIST_DAY_COUNTS)[number];
export type GridDayCount = (typeof GRID_DAY_COUNTS)[number];

export interface ScreenPreferences {
  viewMode: ViewMode;
  sidebarOpen: boolean;
  listDayCount: ListDayCount;
  gridDayCount: GridDayCount;
}

/** A stored count read as a whole number, when it is one of the allowed ones; else the fallback. */
function readCount<Count extends number>(
  stored: string | null,
  allowed: readonly Count[],
  fallback: Count,
): Count {
  const count = Number.parseInt(stored ?? '', 10);
  return allowed.find((candidate) => candidate === count) ?? fallback;
}

export function readScreenPreferences(): ScreenPreferences {
  return {
    viewMode: readStored(VIEW_MODE_KEY) === 'grid' ? 'grid' : 'list',
    sidebarOpen: readStored(SIDEBAR_OPEN_KEY) !== 'false',
    listDayCount: readCount(readStored(LIST_DAY_COUNT_KEY), LIST_DAY_COUNTS, 1),
    gridDayCount: readCount(readStored(GRID_DAY_COUNT_KEY), GRID_DAY_COUNTS, 7),
  };
}

/**
 * The day the onboarding asked the screen to open on (00:00 of it), or today. Reading has no
 * side effect so that it may run twice; `forgetOnboardingFocusDate` removes the value.
 */
export function initialFocusDate(now: Date = new Date()): Date {
  const stored = readStored(ONBOARDING_FOCUS_DATE_KEY);
  if (stored === null) return startOfDay(now);
  const parsed = new Date(stored);
  return Number.isNaN(parsed.getTime()) ? startOfDay(now) : startOfDay(parsed);
}

export function forgetOnboardingFocusDate(): void {
  removeStored(ONBOARDING_FOCUS_DATE_KEY);
}
