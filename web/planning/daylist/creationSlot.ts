// Which creation row of the list is open (one at most): the end of a period of a day, right after
// a task, or the empty day's form.
import type { PeriodKey } from './periods';

export type CreationSlot =
  | { kind: 'period'; dayIso: string; period: PeriodKey }
  | { kind: 'after'; eventId: string }
  | { kind: 'empty'; dayIso: string };

export const periodSlotKey = (dayIso: string, period: PeriodKey) => `${dayIso}|${period}`;
export const afterSlotKey = (eventId: string) => `after|${eventId}`;
export const emptySlotKey = (dayIso: string) => `empty|${dayIso}`;

const periods: readonly string[] = ['manha', 'tarde', 'noite'];

export function parseSlotKey(key: string): CreationSlot | null {
  const bar = key.indexOf('|');
  if (bar < 0) return null;
  const head = key.slice(0, bar);
  const rest = key.slice(bar + 1);
  if (head === 'after') return { kind: 'after', eventId: rest };
  if (head === 'empty') return { kind: 'empty', dayIso: rest };
  if (periods.includes(rest)) return { kind: 'period', dayIso: head, period: rest as PeriodKey };
  return null;
}
