// This device's local storage, which both windows share: every key the interface keeps there, and
// the guarded reads and writes. A storage that throws (refused, full, a database it cannot open)
// never breaks a screen: a read it refuses gives the caller's fallback, a write it refuses says so.
import type { ZodType, ZodTypeDef } from 'zod';

export const VIEW_MODE_KEY = 'calendar_view_mode';
export const SIDEBAR_OPEN_KEY = 'task_sidebar_open';
export const LIST_DAY_COUNT_KEY = 'day_list_count';
export const GRID_DAY_COUNT_KEY = 'grid_day_count';
/** The day the onboarding asks the main screen to open on, once. */
export const ONBOARDING_FOCUS_DATE_KEY = 'onboarding_focus_date';
/** The task the focus window times, and how its countdown stands. */
export const ACTIVE_TASK_KEY = 'activeTaskData';
export const SECTIONS_COLLAPSED_KEY = 'tasklist_sections_collapsed';
export const TIMER_SECONDS_DISPLAY_KEY = 'timer_seconds_display';
/** A probe written and read back to learn whether the storage keeps anything. */
export const STORAGE_CHECK_KEY = 'storage_check';
export const introSeenKey = (userId: string) => `intro_carousel_seen_v1:${userId}`;
export const settledProposalsKey = (userId: string) => `assistant_settled_proposals:${userId}`;

/** The stored text, null when there is none; `whenUnreadable` when the storage refuses the read. */
export function readStored(key: string, whenUnreadable: string | null = null): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return whenUnreadable;
  }
}

/** The stored JSON value when it is one `schema` accepts; else (none, unreadable, broken) null. */
export function readStoredJson<T>(key: string, schema: ZodType<T, ZodTypeDef, unknown>): T | null {
  const text = readStored(key);
  if (text === null) return null;
  try {
    const parsed = schema.safeParse(JSON.parse(text));
    return parsed.success ? parsed.data : null;
  } catch {
    return null;
  }
}

/** Whether the storage took the value; `onRefused` hears why it did not. */
export function writeStored(key: string, value: string, onRefused?: (error: unknown) => void): boolean {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch (error) {
    onRefused?.(error);
    return false;
  }
}

/** Whether the value is gone; a refused removal leaves it, to be read again on the next start. */
export function removeStored(key: string): boolean {
  try {
    localStorage.removeItem(key);
    return true;
  } catch {
    return false;
  }
}
