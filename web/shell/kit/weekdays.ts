// Weekdays are 0..6 with 0 = Sunday; a list stands for a set, and the empty list means every day.
export type Weekday = number;
export type WeekdayClass = 'all' | 'weekdays' | 'weekend' | 'custom';

export const everyDay: readonly Weekday[] = [];
export const workWeekdays: readonly Weekday[] = [1, 2, 3, 4, 5];
export const weekendDays: readonly Weekday[] = [0, 6];
export const allWeekdays: readonly Weekday[] = [0, 1, 2, 3, 4, 5, 6];

export const weekdayLetters = ['D', 'S', 'T', 'Q', 'Q', 'S', 'S'] as const;
export const weekdayNames = ['domingo', 'segunda', 'terça', 'quarta', 'quinta', 'sexta', 'sábado'] as const;
export const weekdayShortNames = ['dom', 'seg', 'ter', 'qua', 'qui', 'sex', 'sáb'] as const;

function sameSet(a: readonly Weekday[], b: readonly Weekday[]): boolean {
  return a.length === b.length && b.every((day) => a.includes(day));
}

export function classifyWeekdays(days: readonly Weekday[]): WeekdayClass {
  if (days.length === 0 || days.length === 7) return 'all';
  if (sameSet(days, workWeekdays)) return 'weekdays';
  if (sameSet(days, weekendDays)) return 'weekend';
  return 'custom';
}

const classLabels: Record<Exclude<WeekdayClass, 'custom'>, string> = {
  all: 'Todos os dias',
  weekdays: 'Dias úteis',
  weekend: 'Fim de semana',
};

export function describeWeekdays(days: readonly Weekday[]): string {
  const kind = classifyWeekdays(days);
  if (kind !== 'custom') return classLabels[kind];
  return days.map((day) => weekdayShortNames[day] ?? String(day)).join(', ');
}

/** Turns one day on or off; starting from every day when the list is empty, ending there when none is left. */
export function toggleWeekday(days: readonly Weekday[], day: Weekday): Weekday[] {
  const from = days.length === 0 ? allWeekdays : days;
  const next = from.includes(day) ? from.filter((d) => d !== day) : [...from, day].sort((a, b) => a - b);
  return next.length === 0 ? [...everyDay] : next;
}
