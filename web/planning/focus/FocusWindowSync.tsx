// Mounted by the main screen beside its views: tracks the running event and keeps the focus
// window on it. It draws nothing, so the 10-s evaluations redraw only this component.
import type { CalendarEvent } from '../calendar/calendarEvent';
import { useCurrentEvent } from './useCurrentEvent';
import { useTaskWindowSync } from './useTaskWindowSync';

export function FocusWindowSync({ events }: { events: readonly CalendarEvent[] }) {
  useTaskWindowSync(useCurrentEvent(events));
  return null;
}
