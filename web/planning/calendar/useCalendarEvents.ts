// The main screen's event list: rebuilt from the store whenever its sources change (keeping the
// records of unchanged sources, so memoised rows and blocks skip), with local patches the views
// apply before (or without) a backend call. The list is held outside React, so that only the views
// that draw it re-render when it changes, not the screen that owns it.
import { useMemo, useState } from 'react';
import { useCalendarActions, useCalendarStore, type CalendarDataValue } from '../data/CalendarDataProvider';
import { createStore, derivedStore, useStoreSelection, type ExternalStore } from '../data/externalStore';
import type { TaskStatus } from '../data/records';
import { createCalendarEventBuilder, type CalendarEvent } from './calendarEvent';

export type CalendarEventPatch = Partial<Omit<CalendarEvent, 'id' | 'status'>> & { status?: TaskStatus };

function patched(event: CalendarEvent, patch: CalendarEventPatch): CalendarEvent {
  const { status, ...rest } = patch;
  const next = { ...event, ...rest };
  // The view record never says "InProgress".
  if (status !== undefined) next.status = status === 'Completed' ? 'Completed' : 'ToDo';
  return next;
}

export interface CalendarEventList {
  /** The records as they are now; a view that draws them reads them with `useEventsOf`. */
  readonly events: CalendarEvent[];
  store: ExternalStore<CalendarEvent[]>;
  /** Merges a patch into one record; a status also goes to the store's task. No request is made. */
  onEventUpdate: (id: string, patch: CalendarEventPatch) => void;
  /** Puts one record back as the store holds it, dropping its local patches. */
  restoreEvent: (id: string) => void;
}

/** Where each record stands in a built list; the patched lists keep the built order. */
const placesById = new WeakMap<readonly CalendarEvent[], Map<string, number[]>>();

function placesOf(built: readonly CalendarEvent[], id: string): readonly number[] {
  let places = placesById.get(built);
  if (!places) {
    const made = new Map<string, number[]>();
    built.forEach((event, index) => {
      const known = made.get(event.id);
      if (known) known.push(index);
      else made.set(event.id, [index]);
    });
    places = made;
    placesById.set(built, places);
  }
  return places.get(id) ?? [];
}

/**
 * The list with the records of that id changed: a copy with the changed slots replaced, not a
 * walk over every record, since a move patches one record at each pointer step.
 */
function withRecord(
  list: { built: readonly CalendarEvent[]; events: CalendarEvent[] },
  id: string,
  change: (event: CalendarEvent) => CalendarEvent,
): CalendarEvent[] {
  const events = list.events.slice();
  for (const index of placesOf(list.built, id)) {
    const event = events[index];
    if (event) events[index] = change(event);
  }
  return events;
}

type Sources = Pick<CalendarDataValue, 'tasks' | 'schedulesWithoutTasks' | 'googleEvents' | 'categories'>;

function createEventList(
  data: ExternalStore<CalendarDataValue>,
  setTasks: CalendarDataValue['setTasks'],
): CalendarEventList {
  const build = createCalendarEventBuilder();
  const patches = createStore<{ sources: Sources | null; built: CalendarEvent[]; events: CalendarEvent[] }>({
    sources: null,
    built: [],
    events: [],
  });
  const sameSources = (a: Sources | null, b: CalendarDataValue) =>
    a !== null &&
    a.tasks === b.tasks &&
    a.schedulesWithoutTasks === b.schedulesWithoutTasks &&
    a.googleEvents === b.googleEvents &&
    a.categories === b.categories;
  /** The list over the store as it is now; a rebuild replaces every local patch (which also undoes a move whose saving failed). */
  const held = () => {
    const value = data.get();
    const list = patches.get();
    if (sameSources(list.sources, value)) return list;
    const { tasks, schedulesWithoutTasks, googleEvents, categories } = value;
    const sources = { tasks, schedulesWithoutTasks, googleEvents, categories };
    const built = build(sources);
    const rebuilt = { sources, built, events: built };
    patches.replaceQuietly(rebuilt);
    return rebuilt;
  };
  const store = derivedStore(() => held().events, [data, patches]);

  return {
    get events() {
      return store.get();
    },
    store,
    onEventUpdate(id, patch) {
      const list = held();
      patches.update(() => ({ ...list, events: withRecord(list, id, (event) => patched(event, patch)) }));
      const { status } = patch;
      if (status === undefined) return;
      const now = new Date().toISOString();
      setTasks((tasks) =>
        tasks.map((task) =>
          task.id === id
            ? { ...task, status, conclusionDate: status === 'Completed' ? now : task.conclusionDate }
            : task,
        ),
      );
    },
    restoreEvent(id) {
      const list = held();
      const stored = list.built.find((event) => event.id === id);
      if (!stored) return;
      patches.update(() => ({ ...list, events: withRecord(list, id, () => stored) }));
    },
  };
}

/** The screen's event list, one identity for its life; reading it here does not subscribe. */
export function useCalendarEventList(): CalendarEventList {
  const data = useCalendarStore();
  const { setTasks } = useCalendarActions();
  const [list] = useState(() => createEventList(data, setTasks));
  return list;
}

const allEvents = (events: CalendarEvent[]) => events;

/** The records of the list, re-rendering the caller whenever they change. */
export function useEventsOf(list: CalendarEventList): CalendarEvent[] {
  return useStoreSelection(list.store, allEvents);
}

/** An event list of the caller's own, with its records drawn by the caller. */
export function useCalendarEvents(): CalendarEventList & { events: CalendarEvent[] } {
  const list = useCalendarEventList();
  const events = useEventsOf(list);
  return useMemo(
    () => ({ events, store: list.store, onEventUpdate: list.onEventUpdate, restoreEvent: list.restoreEvent }),
    [events, list],
  );
}
