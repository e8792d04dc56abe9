// Which sections of the task list are folded, kept across restarts.
import { z } from 'zod';
import { SECTIONS_COLLAPSED_KEY, readStoredJson, writeStored } from '../../shell/kit/localStore';

export interface SectionsCollapsed {
  backlog: boolean;
  overdue: boolean;
}

export type TaskListSection = keyof SectionsCollapsed;

const defaults: SectionsCollapsed = { backlog: false, overdue: false };

const storedSchema = z.object({ backlog: z.boolean().optional(), overdue: z.boolean().optional() });

/** The stored flags over the defaults; anything but an object of booleans gives the defaults. */
export function readSectionsCollapsed(): SectionsCollapsed {
  const stored = readStoredJson(SECTIONS_COLLAPSED_KEY, storedSchema);
  return stored ? { ...defaults, ...stored } : defaults;
}

export function writeSectionsCollapsed(state: SectionsCollapsed): void {
  // A full or refused storage only means the folding is not remembered.
  writeStored(SECTIONS_COLLAPSED_KEY, JSON.stringify(state));
}
