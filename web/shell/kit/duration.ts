// The lengths a task can be given from a menu, and how a length reads.

/** A quick task lasts its fixed 5 minutes; a standard one its estimate. */
export type DurationType = 'quick' | 'standard';

/** Offered after the quick choice of 5 minutes. */
export const durationChoices = [15, 30, 45, 60, 90, 120, 180] as const;

export const QUICK_TASK_MINUTES = 5;

export function formatDuration(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`;
}

/** The short form of a length that blocks, drafts and plans show: 45min, 1h, 1h05. */
export function shortDuration(minutes: number): string {
  if (minutes < 60) return `${minutes}min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h${String(rest).padStart(2, '0')}`;
}

export interface DurationEntry {
  minutes: number;
  type: DurationType;
}

/** What a duration menu offers: the quick task first, then the standard lengths. */
export const durationEntries: readonly DurationEntry[] = [
  { minutes: QUICK_TASK_MINUTES, type: 'quick' },
  ...durationChoices.map((minutes) => ({ minutes, type: 'standard' as const })),
];

/** A menu highlights the quick entry for a quick task, else the standard entry of its length. */
export function isCurrentDuration(entry: DurationEntry, current: 'quick' | number): boolean {
  return entry.type === 'quick' ? current === 'quick' : current === entry.minutes;
}

/** What the duration button of a typed task reads. */
export function durationLabel(type: DurationType, estimate: number): string {
  return formatDuration(type === 'quick' ? QUICK_TASK_MINUTES : estimate);
}
