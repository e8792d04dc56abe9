// The new-event popover's rules: the names offered, typed times, when "Criar" may run, where the
// card sits and the colour of the category dot.
import { categoryAccentClass } from '../categories/palette';
import type { Category } from '../data/records';
import type { CalendarEvent } from './calendarEvent';

export interface NewEventForm {
  title: string;
  type: string;
  createTask: boolean;
}

export interface PendingRange {
  startDate: Date;
  endDate: Date;
}

const ptBR = new Intl.Collator('pt-BR');

/** "Geral", every task's group and every event's type, once each, sorted. */
export function namesInUse(
  tasks: readonly { group: string }[],
  events: readonly Pick<CalendarEvent, 'type'>[],
): string[] {
  const names = new Set<string>(['Geral']);
  for (const task of tasks) if (task.group) names.add(task.group);
  for (const event of events) if (event.type) names.add(event.type);
  return [...names].sort(ptBR.compare);
}

/** The day of `at` at a typed HH:MM, seconds zero; null when it is not a time of day. */
export function withTypedTime(at: Date, value: string): Date | null {
  const [hoursText, minutesText] = value.split(':');
  if (!hoursText || !minutesText || !/^\d+$/.test(hoursText) || !/^\d+$/.test(minutesText)) return null;
  const hours = Number(hoursText);
  const minutes = Number(minutesText);
  if (hours > 23 || minutes > 59) return null;
  const next = new Date(at);
  next.setHours(hours, minutes, 0, 0);
  return next;
}

/** A range the backend can store: an end at or before the start would book nothing, or fail. */
export function isBookableRange(range: PendingRange | null): range is PendingRange {
  return range !== null && range.endDate.getTime() > range.startDate.getTime();
}

export function canCreate(form: NewEventForm, range: PendingRange | null, creating: boolean): boolean {
  return form.title.trim() !== '' && isBookableRange(range) && !creating;
}

export const POPOVER_WIDTH = 320;

export function popoverPlacement(
  pointer: { x: number; y: number },
  window: { width: number; height: number },
): { left: number; top: number; maxHeight: number } {
  return {
    left: Math.min(pointer.x, window.width - (POPOVER_WIDTH + 20)),
    top: Math.max(20, Math.min(pointer.y + 10, window.height - 380)),
    maxHeight: window.height - 40,
  };
}

/** The dot of the chosen name: its category's colour, else its event type's, else grey. */
export function categoryDotClass(
  name: string,
  categories: readonly Category[],
  eventTypes: readonly { name: string; color: string }[],
): string {
  const category = categories.find((candidate) => candidate.name === name);
  if (category) return categoryAccentClass(category.id, category.name, category.color);
  const eventType = eventTypes.find((candidate) => candidate.name === name);
  return eventType ? eventType.color.replace('/50', '') : 'bg-gray-500';
}
