// The quick dates a task or an event can be moved to from a menu: today, tomorrow and the next
// Monday, each at 00:00 local time.

import { addDays, startOfDay } from './days';

export type QuickDateKey = 'today' | 'tomorrow' | 'nextMon';

export interface QuickDateOption {
  key: QuickDateKey;
  label: string;
  date: Date;
}

const MONDAY = 1;
const dayAndMonth = new Intl.DateTimeFormat('pt-BR', { day: '2-digit', month: 'short' });

/** Days from `day` to the next Monday: a whole week on a Monday itself. */
function daysToNextMonday(day: Date): number {
  return (MONDAY - day.getDay() + 7) % 7 || 7;
}

export function quickDateOptions(now: Date = new Date()): QuickDateOption[] {
  const today = startOfDay(now);
  const entries: [QuickDateKey, string, Date][] = [
    ['today', 'Hoje', today],
    ['tomorrow', 'Amanhã', addDays(today, 1)],
    ['nextMon', 'Próxima segunda', addDays(today, daysToNextMonday(today))],
  ];
  return entries.map(([key, name, date]) => ({ key, label: `${name}, ${dayAndMonth.format(date)}`, date }));
}
