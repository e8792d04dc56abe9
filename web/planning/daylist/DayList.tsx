// The "Lista" view: one or three days, each split into morning, afternoon and evening, where
// tasks are typed in, edited, dragged, and, on an empty day, fitted from the backlog.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useUser } from '../../account/UserProvider';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { formatTimeOfDay } from '../calendar/clock';
import { sameDay, startOfDay } from '../calendar/days';
import { timesForNewEnd, timesForNewStart } from '../calendar/timeEdit';
import { visibleDays } from '../calendar/days';
import { findCategoryByName } from '../categories';
import { categoriesAndTasks, useCalendarData } from '../data/CalendarDataProvider';
import type { Task } from '../data/records';
import { isTempId } from '../data/tempIds';
import { CreationRow, CATEGORY_MENU_LIMIT } from './CreationRow';
import { afterSlotKey, emptySlotKey, parseSlotKey, periodSlotKey } from './creationSlot';
import { DayColumn } from './DayColumn';
import { createDayGrouper } from './dayGroups';
import type { RowActions, RowEditField } from './DayListRow';
import { EmptyDay } from './EmptyDay';
import { findSlotInWindow } from './findSlotInWindow';
import type { RowState } from './PeriodSection';
import type { PeriodKey } from './periods';
import { placeMenu, type MenuPlacement } from './placeMenu';
import { clockView } from './clockView';
import { lazyTaskIndex } from './taskLookup';
import { useClock } from './useClock';
import { useCreation } from './useCreation';
import { dayListMessages, useDayListChanges } from './useDayListChanges';
import { useDayListDrag } from './useDayListDrag';
import { useFitCountdowns } from './useFitCountdowns';
import { useLatest } from '../../shell/kit/useLatest';
import { useScrollViewport } from '../../shell/kit/useWindowedRows';

export type DayCount = 1 | 3;

export interface DayListProps {
  events: readonly CalendarEvent[];
  focusDate: Date;
  dayCount: DayCount;
  onToggleCompletion: (event: CalendarEvent) => void;
  onStartTask: (event: CalendarEvent) => void;
  onRemoveEvent: (event: CalendarEvent) => void;
  /** True while the task list sidebar is hidden: three days then keep to a centred frame. */
  framed?: boolean;
}

const DEFAULT_FIT_MINUTES = 30;

// The list ends with the room its host keeps clear under what floats over its bottom (the
// composer), so the last row can be scrolled above it.
const scrollAreaClass = 'h-full overflow-auto pb-[var(--float-clearance,0px)]';

export function DayList(props: DayListProps) {
  const { events, dayCount, framed = false } = props;
  const { categories, tasks } = useCalendarData(categoriesAndTasks);
  const { user } = useUser();
  const changes = useDayListChanges();
  const startTime = user?.startTime;
  const endTime = user?.endTime;
  const dayWindow = useMemo(() => ({ startTime, endTime }), [startTime, endTime]);
  const tasksById = useMemo(() => lazyTaskIndex(tasks), [tasks]);
  // The tasks whose schedule has no backend id yet, kept as one value while they stay the same, so
  // that a change elsewhere does not redraw every day.
  const pendingKey = useMemo(
    () =>
      tasks
        .filter((task) => isTempId(task.schedule?.id))
        .map((task) => task.id)
        .join('\n'),
    [tasks],
  );
  const pendingSchedules = useMemo(() => new Set(pendingKey.split('\n')), [pendingKey]);
  const focusDay = startOfDay(props.focusDate).getTime();
  const days = useMemo(() => visibleDays(new Date(focusDay), dayCount), [focusDay, dayCount]);
  const [groupDays] = useState(createDayGrouper);
  const groups = useMemo(() => groupDays(events, days), [groupDays, events, days]);
  const now = useClock((at) => clockView(groups, at));

  const creation = useCreation({ events, categories, dayWindow, userId: user?.id ?? '', changes });
  const countdowns = useFitCountdowns();
  const drag = useDayListDrag({ events, tasksById, dayWindow, changes });
  const [hoveredId, setHoveredId] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ eventId: string; placement: MenuPlacement } | null>(null);
  const [editing, setEditing] = useState<{ eventId: string; field: RowEditField } | null>(null);
  const scrollArea = useRef<HTMLDivElement>(null);
  const viewport = useScrollViewport(scrollArea);
  // Fits waiting for their answer, so a fit that ends meanwhile does not take the same slot.
  const pendingFits = useRef(new Map<string, CalendarEvent>());
  const latest = useLatest({ props, tasksById, categories, events, dayWindow, changes });

  const placeFor = useCallback(
    (anchor: HTMLElement, limit: number) =>
      placeMenu(
        anchor.getBoundingClientRect(),
        limit,
        scrollArea.current?.getBoundingClientRect() ?? null,
        window.innerHeight,
      ),
    [],
  );

  const dragHandlers = drag.handlers;
  const openCreation = creation.actions.open;
  const rowActions = useMemo<RowActions>(() => {
    const storeTask = (event: CalendarEvent) => latest.current.tasksById.get(event.id);
    return {
      hover: setHoveredId,
      toggleMenu: (eventId, anchor) =>
        setMenu((open) =>
          open?.eventId === eventId ? null : { eventId, placement: placeFor(anchor, CATEGORY_MENU_LIMIT) },
        ),
      closeMenu: () => setMenu(null),
      startEdit: (eventId, field) => setEditing({ eventId, field }),
      endEdit: () => setEditing(null),
      commitTitle: (event, text) => {
        const title = text.trim();
        const task = storeTask(event);
        if (!title || title === event.title || !task) return;
        void latest.current.changes.rename(task, title);
      },
      commitTime: (event, field, text) => {
        const typed = text.trim();
        if (typed === formatTimeOfDay(field === 'start' ? event.start : event.end)) return;
        const current = { start: event.start, end: event.end };
        const times = field === 'start' ? timesForNewStart(current, typed) : timesForNewEnd(current, typed);
        const task = storeTask(event);
        if (!times || !task?.schedule || isTempId(task.schedule.id)) return;
        void latest.current.changes.moveSchedule(
          task,
          task.schedule,
          times.start,
          times.end,
          dayListMessages.time,
        );
      },
      chooseCategory: (event, name) => {
        const task = storeTask(event);
        if (name === event.type || !task) return;
        const category = findCategoryByName(latest.current.categories, name);
        void latest.current.changes.changeCategory(task, name, category?.id ?? null);
      },
      remove: (event) => latest.current.props.onRemoveEvent(event),
      start: (event) => latest.current.props.onStartTask(event),
      toggleCompletion: (event) => latest.current.props.onToggleCompletion(event),
      openAfter: (eventId) => openCreation(afterSlotKey(eventId)),
      dragStart: dragHandlers.rowDragStart,
      dragEnd: dragHandlers.dragEnd,
      dragOver: dragHandlers.rowDragOver,
      drop: dragHandlers.drop,
    };
  }, [latest, placeFor, openCreation, dragHandlers]);

  const fit = useCallback(
    (task: Task, day: Date) => {
      const minutes = task.estimate || DEFAULT_FIT_MINUTES;
      countdowns.start(task.id, () => {
        // Looked at again when the countdown ends: the task may have been scheduled, completed
        // or deleted meanwhile, and the day may have filled up.
        const { tasksById: current, events: shown, dayWindow: window, changes: send } = latest.current;
        const stored = current.get(task.id);
        if (!stored || stored.schedule || stored.status === 'Completed' || isTempId(stored.id)) return;
        const fits = pendingFits.current;
        const busy = [...shown.filter((event) => !fits.has(event.id)), ...fits.values()];
        const at = new Date();
        const slot = findSlotInWindow(day, minutes, busy, window, sameDay(day, at) ? at : undefined);
        fits.set(stored.id, {
          id: stored.id,
          title: stored.title,
          type: stored.group,
          status: 'ToDo',
          ...slot,
        });
        void send.attachSchedule(stored, slot.start, slot.end, dayListMessages.fit).finally(() => {
          fits.delete(stored.id);
        });
      });
    },
    [countdowns, latest],
  );

  const slot = creation.slotKey ? parseSlotKey(creation.slotKey) : null;
  const nowMs = now.getTime();
  const afterSlotEventId = slot?.kind === 'after' ? slot.eventId : null;
  const rowState = useMemo<RowState>(
    () => ({
      now: nowMs,
      hoveredId,
      menu,
      editing,
      internalDragId: drag.internalDragId,
      afterSlotEventId,
      isPending: (event) => isTempId(event.id) || pendingSchedules.has(event.id),
    }),
    [nowMs, hoveredId, menu, editing, drag.internalDragId, afterSlotEventId, pendingSchedules],
  );
  const onOpenPeriod = useCallback(
    (dayIso: string, period: PeriodKey) => openCreation(periodSlotKey(dayIso, period)),
    [openCreation],
  );
  const size = dayCount === 1 ? 'md' : 'sm';
  const creationRow = slot ? (
    <CreationRow typed={creation.typed} actions={creation.actions} size={size} placeMenu={placeFor} />
  ) : null;

  const firstDay = groups[0];
  const firstDayEmpty =
    !firstDay ||
    (['manha', 'tarde', 'noite'] as const).every((period) => firstDay.periods[period].length === 0);
  if (dayCount === 1 && firstDay && (firstDayEmpty || countdowns.running.length > 0)) {
    return (
      <div ref={scrollArea} data-testid="day-list" className={scrollAreaClass}>
        <EmptyDay
          tasks={tasks}
          categories={categories}
          counting={countdowns.running}
          creationRow={slot?.kind === 'empty' && slot.dayIso === firstDay.dayIso ? creationRow : null}
          onAddTask={() => openCreation(emptySlotKey(firstDay.dayIso), { resetCategory: true })}
          onFit={(task) => fit(task, firstDay.day)}
          onCancelFit={countdowns.cancel}
        />
      </div>
    );
  }

  const columns = groups.map((group, index) => (
    <div key={group.dayIso} className={dayCount === 1 ? '' : index === 0 ? '' : 'border-l border-white/10'}>
      <DayColumn
        group={group}
        showHeader={dayCount > 1}
        today={now}
        size={size}
        rowState={rowState}
        dropTarget={drag.dropTarget}
        openPeriod={slot?.kind === 'period' && slot.dayIso === group.dayIso ? slot.period : null}
        creationRow={creationRow}
        actions={rowActions}
        viewport={viewport}
        onOpenCreation={onOpenPeriod}
        onContainerDragOver={dragHandlers.containerDragOver}
        onEmptyDragOver={dragHandlers.emptyPeriodDragOver}
      />
    </div>
  ));

  return (
    <div ref={scrollArea} data-testid="day-list" className={scrollAreaClass}>
      {dayCount === 1 ? (
        <div className="mx-auto w-[80%] pt-4">{columns}</div>
      ) : (
        <div
          className={`grid border-t border-white/10 ${framed ? 'mx-auto w-[80%] max-w-[1280px]' : ''}`}
          style={{ gridTemplateColumns: 'repeat(3, minmax(0, 1fr))' }}
        >
          {columns}
        </div>
      )}
    </div>
  );
}
