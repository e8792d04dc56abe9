// The calendar event running now, re-evaluated every 10 s and whenever the list changes, with a
// desktop notification when a new one begins (never for the one running when the screen opens).
import { useEffect, useRef, useState } from 'react';
import { notificationService } from '../../shell/notifications/notificationService';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { eventStartNotice, findCurrentEvent, type CurrentEventInfo } from './currentEvent';

export const CURRENT_EVENT_PERIOD_MS = 10_000;

export function useCurrentEvent(events: readonly CalendarEvent[]): CurrentEventInfo | null {
  const [current, setCurrent] = useState<CurrentEventInfo | null>(null);
  const previous = useRef<{ id: string | null } | null>(null);

  useEffect(() => {
    const evaluate = () => {
      const found = findCurrentEvent(events, Date.now());
      setCurrent(found);
      const id = found?.event.id ?? null;
      if (found && previous.current && previous.current.id !== id) {
        void notificationService.notify(eventStartNotice(found.event));
      }
      // The list is empty until the store has loaded: that evaluation does not count as the
      // first, or the event already running at start-up would be announced when the list arrives.
      if (previous.current || events.length > 0) previous.current = { id };
    };
    evaluate();
    const timer = setInterval(evaluate, CURRENT_EVENT_PERIOD_MS);
    return () => clearInterval(timer);
  }, [events]);

  return current;
}
