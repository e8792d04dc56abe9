// The lengths a task can be given from a menu, and how a length reads.

/** Offered after the quick choice of 5 minutes. */
export const durationChoices = [15, 30, 45, 60, 90, 120, 180] as const;

export const QUICK_TASK_MINUTES = 5;

export function formatDuration(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`;
}
