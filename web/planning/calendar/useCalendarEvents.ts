// The main screen's event list: rebuilt from the store whenever its sources change (keeping the
// records of unchanged sources, so memoised rows and blocks skip), with local patches the views
// apply before (or without) a backend call.
import { useCallback, useMemo, useState } from 'react';
import { useCalendarData } from '../data/CalendarDataProvider';
import type { TaskStatus } from '../data/records';
import { createCalendarEventBuilder, type CalendarEvent } from './calendarEvent';

export type CalendarEventPatch = Partial<Omit<CalendarEvent, 'id' | 'status'>> & { status?: TaskStatus };

interface PatchedList {
  built: CalendarEvent[];
  events: CalendarEvent[];
}

function patched(event: CalendarEvent, patch: CalendarEventPatch): CalendarEvent {
  const { status, ...rest } = patch;
  const next = { ...event, ...rest };
  // The view record never says "InProgress".
  if (status !== undefined) next.status = status === 'Completed' ? 'Completed' : 'ToDo';
  return next;
}

export interface CalendarEventList {
  events: CalendarEvent[];
  /** Merges a patch into one record; a status also goes to the store's task. No request is made. */
  onEventUpdate: (id: string, patch: CalendarEventPatch) => void;
  /** Puts one record back as the store holds it, dropping its local patches. */
  restoreEvent: (id: string) => void;
}

export function useCalendarEvents(): CalendarEventList {
  const { tasks, schedulesWithoutTasks, googleEvents, categories, setTasks } = useCalendarData();
  const [build] = useState(createCalendarEventBuilder);
  const built = useMemo(
    () => build({ tasks, schedulesWithoutTasks, googleEvents, categories }),
    [build, tasks, schedulesWithoutTasks, googleEvents, categories],
  );
  const [list, setList] = useState<PatchedList>({ built, events: built });
  let current = list;
  if (list.built !== built) {
    // A rebuild replaces every local patch, which also undoes a move whose saving failed.
    current = { built, events: built };
    setList(current);
  }

  const onEventUpdate = useCallback(
    (id: string, patch: CalendarEventPatch) => {
      setList((held) => ({
        ...held,
        events: held.events.map((event) => (event.id === id ? patched(event, patch) : event)),
      }));
      const { status } = patch;
      if (status === undefined) return;
      const now = new Date().toISOString();
      setTasks((list) =>
        list.map((task) =>
          task.id === id
            ? { ...task, status, conclusionDate: status === 'Completed' ? now : task.conclusionDate }
            : task,
        ),
      );
    },
    [setTasks],
  );

  const restoreEvent = useCallback((id: string) => {
    setList((held) => {
      const stored = held.built.find((event) => event.id === id);
      return {
        ...held,
        events: stored ? held.events.map((event) => (event.id === id ? stored : event)) : held.events,
      };
    });
  }, []);

  return { events: current.events, onEventUpdate, restoreEvent };
}
