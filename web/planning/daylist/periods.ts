// The three periods a day of the list is split into, and the time window each one offers for
// new and moved tasks within the user's day window.
import { formatClock, parseClock } from '../calendar/clock';
import type { DayWindow } from '../calendar/findFreeSlot';

export type PeriodKey = 'manha' | 'tarde' | 'noite';

export interface DayPeriod {
  key: PeriodKey;
  label: string;
  startHour: number;
  endHour: number;
}

export const dayPeriods: readonly DayPeriod[] = [
  { key: 'manha', label: 'Manhã', startHour: 0, endHour: 12 },
  { key: 'tarde', label: 'Tarde', startHour: 12, endHour: 18 },
  { key: 'noite', label: 'Noite', startHour: 18, endHour: 24 },
];

export function periodOf(at: Date): PeriodKey {
  const hour = at.getHours();
  if (hour < 12) return 'manha';
  if (hour < 18) return 'tarde';
  return 'noite';
}

export type PeriodGroups<T> = Record<PeriodKey, T[]>;

/** Each event goes to the period of its start; each period earliest first. */
export function groupByPeriod<T extends { start: Date }>(events: readonly T[]): PeriodGroups<T> {
  const groups: PeriodGroups<T> = { manha: [], tarde: [], noite: [] };
  for (const event of events) groups[periodOf(event.start)].push(event);
  for (const list of Object.values(groups)) list.sort((a, b) => a.start.getTime() - b.start.getTime());
  return groups;
}

// Without a day window of the user the day runs from 08:00 to 22:00.
const DEFAULT_DAY_START = 8 * 60;
const DEFAULT_DAY_END = 22 * 60;

/** The part of the period inside the user's day window, or null when they do not meet. */
export function periodWindow(period: PeriodKey, dayWindow: DayWindow): Required<DayWindow> | null {
  const bounds = dayPeriods.find((candidate) => candidate.key === period);
  if (!bounds) return null;
  const from = Math.max(bounds.startHour * 60, parseClock(dayWindow.startTime) ?? DEFAULT_DAY_START);
  const to = Math.min(bounds.endHour * 60, parseClock(dayWindow.endTime) ?? DEFAULT_DAY_END);
  if (from >= to) return null;
  return { startTime: formatClock(from), endTime: formatClock(to) };
}
