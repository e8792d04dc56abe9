// Which sections of the task list are folded, kept across restarts.
import { z } from 'zod';

export const SECTIONS_COLLAPSED_KEY = 'tasklist_sections_collapsed';

export interface SectionsCollapsed {
  backlog: boolean;
  overdue: boolean;
}

export type TaskListSection = keyof SectionsCollapsed;

const defaults: SectionsCollapsed = { backlog: false, overdue: false };

const storedSchema = z.object({ backlog: z.boolean().optional(), overdue: z.boolean().optional() });

/** The stored flags over the defaults; anything but an object of booleans gives the defaults. */
export function readSectionsCollapsed(): SectionsCollapsed {
  try {
    const text = localStorage.getItem(SECTIONS_COLLAPSED_KEY);
    if (text === null) return defaults;
    const stored = storedSchema.safeParse(JSON.parse(text));
    return stored.success ? { ...defaults, ...stored.data } : defaults;
  } catch {
    return defaults;
  }
}

export function writeSectionsCollapsed(state: SectionsCollapsed): void {
  try {
    localStorage.setItem(SECTIONS_COLLAPSED_KEY, JSON.stringify(state));
  } catch {
    // A full or refused storage only means the folding is not remembered.
  }
}
