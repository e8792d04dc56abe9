// Which of the calendar's events is running now, and how far along it is.
import type { CalendarEvent } from '../calendar/calendarEvent';

export interface CurrentEventInfo {
  event: CalendarEvent;
  /** Whole minutes until the end, never below 0. */
  timeRemaining: number;
  /** Whole percent of the length already past, at most 100. */
  progress: number;
}

const MINUTE_MS = 60_000;

const clock = new Intl.DateTimeFormat('pt-BR', { hour: '2-digit', minute: '2-digit' });

/** The first running event of the list (both ends count); completed events never run. */
export function findCurrentEvent(events: readonly CalendarEvent[], now: number): CurrentEventInfo | null {
  const event = events.find(
    (candidate) =>
      candidate.status !== 'Completed' && candidate.start.getTime() <= now && now <= candidate.end.getTime(),
  );
  if (!event) return null;
  const length = (event.end.getTime() - event.start.getTime()) / MINUTE_MS;
  const elapsed = (now - event.start.getTime()) / MINUTE_MS;
  return {
    event,
    timeRemaining: Math.round(Math.max(0, length - elapsed)),
    // A block of no length is over as soon as it begins.
    progress: length > 0 ? Math.round(Math.min(100, (elapsed / length) * 100)) : 100,
  };
}

/** The desktop notification for an event that has just begun. */
export function eventStartNotice(event: CalendarEvent): { title: string; body: string } {
  return { title: event.title, body: `Agora às ${clock.format(event.start)}` };
}
