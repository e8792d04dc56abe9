// How a draft's day and length read in the draft editor.
import { calendarDaysBetween } from '../planning/calendar/days';

const WEEKDAYS = ['domingo', 'segunda', 'terça', 'quarta', 'quinta', 'sexta', 'sábado'] as const;

function dayMonth(at: Date): string {
  return `${String(at.getDate()).padStart(2, '0')}/${String(at.getMonth() + 1).padStart(2, '0')}`;
}

/**
 * "hoje", "amanhã", the weekday up to the coming Sunday, "próx. " and the weekday in the week
 * after it, else the date as dd/mm (also for past days).
 */
export function draftDayLabel(start: Date, today: Date = new Date()): string {
  const days = calendarDaysBetween(today, start);
  if (days === 0) return 'hoje';
  if (days === 1) return 'amanhã';
  if (days < 0) return dayMonth(start);
  const weekday = WEEKDAYS[start.getDay()] ?? '';
  const todayWeekday = today.getDay();
  // On a Sunday no later day is still "this week".
  const comingSunday = todayWeekday === 0 ? 0 : 7 - todayWeekday;
  if (days <= comingSunday) return weekday;
  if (days <= comingSunday + 7) return `próx. ${weekday}`;
  return dayMonth(start);
}
