// What the header says about the days on screen: the period's title, whether today is among
// them, and the labels of the buttons that move through periods.
import { addDays, firstVisibleDay, startOfDay } from '../planning/calendar/days';

const LOCALE = 'pt-BR';

export interface VisiblePeriod {
  first: Date;
  last: Date;
}

export function visiblePeriod(focusDate: Date, dayCount: number): VisiblePeriod {
  const first = firstVisibleDay(focusDate, dayCount);
  return { first, last: addDays(first, dayCount - 1) };
}

export function periodTitle(focusDate: Date, dayCount: number): string {
  if (dayCount === 1) {
    return focusDate.toLocaleDateString(LOCALE, { weekday: 'long', day: 'numeric', month: 'long' });
  }
  const { first, last } = visiblePeriod(focusDate, dayCount);
  if (first.getFullYear() === last.getFullYear() && first.getMonth() === last.getMonth()) {
    return `${first.getDate()} – ${last.getDate()} de ${last.toLocaleDateString(LOCALE, { month: 'long' })}`;
  }
  const short = (day: Date) => day.toLocaleDateString(LOCALE, { month: 'short' });
  return `${first.getDate()} de ${short(first)} – ${last.getDate()} de ${short(last)}`;
}

export function isTodayVisible(focusDate: Date, dayCount: number, now: Date): boolean {
  const { first, last } = visiblePeriod(focusDate, dayCount);
  const today = startOfDay(now).getTime();
  return first.getTime() <= today && today <= last.getTime();
}

export function stepTitles(dayCount: number): { previous: string; next: string } {
  if (dayCount === 1) return { previous: 'Dia anterior', next: 'Próximo dia' };
  if (dayCount === 7) return { previous: 'Semana anterior', next: 'Próxima semana' };
  return { previous: 'Período anterior', next: 'Próximo período' };
}

export function dayCountLabel(dayCount: number): string {
  return dayCount === 1 ? '1 dia' : `${dayCount} dias`;
}
