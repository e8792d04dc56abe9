// The main screen's left panel: the backlog ("Sem data") and the overdue tasks ("Atrasadas"),
// each grouped by category, with adding, editing, scheduling and dragging.
import { memo, useCallback, useMemo, useRef, useState, type DragEvent } from 'react';
import { useUser } from '../../account/UserProvider';
import { ArrowLeftIcon, ChevronDownIcon, OrbBadge } from '../../shell/kit';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import type { Task, TaskStatus } from '../data/records';
import { draggingTaskFrom, useTaskDrag } from '../drag/TaskDragProvider';
import { BottomAddForm, NewTaskButton } from './AddTaskForms';
import { defaultCategoryName } from '../categories/categoryNames';
import type { TaskListGroup } from './groupTaskListRows';
import { withoutArrivedTitles, type PendingTitles } from './pendingTitles';
import {
  readSectionsCollapsed,
  writeSectionsCollapsed,
  type SectionsCollapsed,
  type TaskListSection,
} from './sectionsCollapsed';
import { findSavedTask, type TaskListMaps } from './taskListInputs';
import {
  TaskListContext,
  TaskRowToolsContext,
  type TaskListContextValue,
  type TaskRowTools,
} from './TaskListContext';
import { reusingRowBuilder } from './taskListRows';
import { TaskGroup } from './TaskGroup';
import { useAddTask } from './useAddTask';
import { useLatest } from '../../shell/kit/useLatest';
import { useScrollViewport } from '../../shell/kit/useWindowedRows';
import { useTaskListChanges } from './useTaskListChanges';
import { useTaskListListeners, type EventStatusUpdate } from './useTaskListListeners';
import { useTaskListSections } from './useTaskListSections';
import { useTaskListUi } from './useTaskListUi';
import { useTaskRowActions } from './useTaskRowActions';

export interface TaskListProps {
  events: readonly CalendarEvent[];
  allTasks?: readonly Task[];
  selectedDate: Date;
  onEventUpdate?: EventStatusUpdate;
  onTaskDelete?: (taskId: string) => void;
  onRefetch?: () => void;
  onToggleSidebar?: () => void;
}

const noTasks: readonly Task[] = [];

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

export function TaskList({
  events,
  allTasks = noTasks,
  selectedDate,
  onEventUpdate,
  onTaskDelete,
  onRefetch,
  onToggleSidebar,
}: TaskListProps) {
  const categories = useCalendarCategories();
  const { user: profile } = useUser();
  const { draggingTask, setDraggingTask } = useTaskDrag();
  const [quickStatus, setQuickStatusMap] = useState<ReadonlyMap<string, TaskStatus>>(() => new Map());
  const [pendingTitles, setPendingTitles] = useState<PendingTitles>(() => new Map());
  const [collapsed, setCollapsed] = useState<SectionsCollapsed>(readSectionsCollapsed);
  const [hoveredGroup, setHoveredGroup] = useState<string | null>(null);
  const [rowOf] = useState(reusingRowBuilder);
  const [backlogHighlight, setBacklogHighlight] = useState(false);

  const defaultName = defaultCategoryName(categories);
  const ui = useTaskListUi(defaultName);
  const latest = useLatest({
    allTasks,
    events,
    categories,
    selectedDate,
    profile,
    onEventUpdate,
    onTaskDelete,
  });
  const maps = useMemo<TaskListMaps>(
    () => ({
      setQuickStatus: (taskId, status) =>
        setQuickStatusMap((current) => new Map(current).set(taskId, status)),
      setPendingTitle: (taskId, title) =>
        setPendingTitles((current) => {
          const next = new Map(current);
          if (title === null) next.delete(taskId);
          else next.set(taskId, title);
          return next;
        }),
    }),
    [],
  );
  const rowActions = useTaskRowActions(latest, maps);
  const changes = useTaskListChanges(latest);
  const addTask = useAddTask(ui, changes, defaultName);
  useTaskListListeners(events, onEventUpdate, onRefetch);

  // A pending title goes once the calendar or the store carries it (adjusted while rendering, so
  // no frame shows it after that). With none pending there is nothing to prune, and no second
  // render for it.
  const [prunedFor, setPrunedFor] = useState({ events, allTasks });
  if (pendingTitles.size > 0 && (prunedFor.events !== events || prunedFor.allTasks !== allTasks)) {
    setPrunedFor({ events, allTasks });
    setPendingTitles(withoutArrivedTitles(pendingTitles, events, allTasks));
  }

  const draggingTaskFor = useCallback(
    (taskId: string) => {
      const task = findSavedTask(latest.current, taskId);
      return task && task.status !== 'Completed' ? draggingTaskFrom(task) : null;
    },
    [latest],
  );
  const endDrag = useCallback(() => {
    setDraggingTask(null);
    setHoveredGroup(null);
  }, [setDraggingTask]);

  const body = useRef<HTMLDivElement>(null);
  const viewport = useScrollViewport(body);
  const dayKey = startOfDay(selectedDate);
  const selectedDay = useMemo(() => new Date(dayKey), [dayKey]);
  const context = useMemo<TaskListContextValue>(
    () => ({
      ui,
      rowActions,
      changes,
      addTask,
      pendingTitles,
      selectedDay,
      draggingTaskFor,
      endDrag,
      viewport,
    }),
    [ui, rowActions, changes, addTask, pendingTitles, selectedDay, draggingTaskFor, endDrag, viewport],
  );
  const { setters } = ui;
  const rowTools = useMemo<TaskRowTools>(
    () => ({
      ui: setters,
      rowActions,
      changes,
      selectedDay,
      draggingTaskFor,
      endDrag,
      setDraggingTask,
    }),
    [setters, rowActions, changes, selectedDay, draggingTaskFor, endDrag, setDraggingTask],
  );

  // Rows of unchanged tasks are kept, and the sections are worked out again only when they can differ.
  const { sections, backlogGroups, overdueGroups, openBacklog } = useTaskListSections(
    allTasks,
    selectedDate,
    quickStatus,
    categories,
    rowOf,
  );

  const toggleSection = useCallback(
    (section: TaskListSection) =>
      setCollapsed((current) => {
        const next = { ...current, [section]: !current[section] };
        writeSectionsCollapsed(next);
        return next;
      }),
    [],
  );
  const { setBottomCategory, setBottomOpen } = ui;
  const openBottomForm = useCallback(() => {
    setBottomCategory(defaultName);
    setBottomOpen(true);
  }, [setBottomCategory, setBottomOpen, defaultName]);

  const backlogAccepts = changes.acceptsBacklogDrop(draggingTask);
  const backlogDrop = {
    onDragOver(event: DragEvent) {
      if (!backlogAccepts) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
      if (!backlogHighlight) setBacklogHighlight(true);
    },
    onDragLeave(event: DragEvent) {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setBacklogHighlight(false);
    },
    onDrop(event: DragEvent) {
      if (!backlogAccepts || !draggingTask) return;
      event.preventDefault();
      setBacklogHighlight(false);
      setDraggingTask(null);
      changes.unscheduleTask(draggingTask);
    },
  };

  // Drawn again only when a section's groups or the hovered group change: a change to a task no
  // section shows passes over the groups without a new element for each.
  const backlogDrawn = useMemo(
    () => drawGroups('backlog', backlogGroups, 0, hoveredGroup, setHoveredGroup),
    [backlogGroups, hoveredGroup],
  );
  const overdueRowsBefore = collapsed.backlog ? 1 : sections.backlog.length + backlogGroups.length + 2;
  const overdueDrawn = useMemo(
    () => drawGroups('overdue', overdueGroups, overdueRowsBefore, hoveredGroup, setHoveredGroup),
    [overdueGroups, overdueRowsBefore, hoveredGroup],
  );

  return (
    <TaskListContext.Provider value={context}>
      <TaskRowToolsContext.Provider value={rowTools}>
        <aside className="flex h-full w-[clamp(15rem,32vw,24rem)] shrink-0 flex-col border-r border-gray-800 bg-gray-950 pt-[1.75rem]">
          <PanelHeader onToggleSidebar={onToggleSidebar} />
          <div ref={body} className="min-h-0 flex-1 overflow-y-auto px-2 pb-4">
            <div>
              <SectionHeader
                section="backlog"
                label="Sem data"
                count={openBacklog > 0 ? openBacklog : null}
                collapsed={collapsed.backlog}
                onToggle={toggleSection}
              />
              {!collapsed.backlog && (
                <div
                  data-testid="backlog-drop-zone"
                  {...backlogDrop}
                  className={`min-h-[2rem] rounded-lg pb-1 ${backlogHighlight ? 'ring-1 ring-purple-400/40' : ''}`}
                >
                  {backlogDrawn}
                  {ui.bottomOpen ? <BottomAddForm /> : <NewTaskButton onOpen={openBottomForm} />}
                </div>
              )}
              {sections.overdue.length > 0 && (
                <>
                  <SectionHeader
                    section="overdue"
                    label="Atrasadas"
                    count={sections.overdue.length}
                    collapsed={collapsed.overdue}
                    onToggle={toggleSection}
                  />
                  {!collapsed.overdue && <div>{overdueDrawn}</div>}
                </>
              )}
            </div>
          </div>
        </aside>
      </TaskRowToolsContext.Provider>
    </TaskListContext.Provider>
  );
}

function drawGroups(
  section: TaskListSection,
  groups: TaskListGroup[],
  rowsBefore: number,
  hoveredGroup: string | null,
  onDropHover: (categoryId: string | null) => void,
) {
  let rowsAbove = rowsBefore;
  return groups.map((group) => {
    const drawn = (
      <TaskGroup
        key={group.name}
        section={section}
        group={group}
        isDropHover={section === 'backlog' && group.categoryId !== null && hoveredGroup === group.categoryId}
        rowsAbove={rowsAbove}
        onDropHover={onDropHover}
      />
    );
    rowsAbove += group.rows.length + 1;
    return drawn;
  });
}

// The panel's header and the sections' headers are memoised: a change to the tasks passes them by.
const PanelHeader = memo(function PanelHeader({ onToggleSidebar }: { onToggleSidebar?: () => void }) {
  return (
    <header className="flex items-center gap-2.5 px-4 pb-3">
      <OrbBadge size={30} />
      <span className="font-display text-lg text-gray-100">Velunta</span>
      {onToggleSidebar && (
        <button
          type="button"
          title="Ocultar lista de tarefas"
          aria-label="Ocultar lista de tarefas"
          onClick={onToggleSidebar}
          className="ml-auto rounded-md p-1.5 text-gray-500 hover:bg-gray-800 hover:text-gray-200"
        >
          <ArrowLeftIcon className="h-4 w-4" />
        </button>
      )}
    </header>
  );
});

interface SectionHeaderProps {
  section: TaskListSection;
  label: string;
  count: number | null;
  collapsed: boolean;
  onToggle: (section: TaskListSection) => void;
}

const SectionHeader = memo(function SectionHeader({
  section,
  label,
  count,
  collapsed,
  onToggle,
}: SectionHeaderProps) {
  return (
    <div className="mt-2 flex w-full items-center">
      <button
        type="button"
        aria-expanded={!collapsed}
        onClick={() => onToggle(section)}
        className="flex flex-1 items-center gap-2 px-2 py-1.5 text-left text-[11px] font-semibold uppercase tracking-wider text-gray-400 hover:text-gray-200"
      >
        {label}
        {count !== null && (
          <span className="rounded-full bg-gray-800 px-1.5 text-[10px] tabular-nums text-gray-300">
            {count}
          </span>
        )}
      </button>
      <button
        type="button"
        aria-label={collapsed ? `Mostrar ${label}` : `Recolher ${label}`}
        onClick={() => onToggle(section)}
        className="rounded p-1 text-gray-500 hover:text-gray-200"
      >
        <ChevronDownIcon className={`h-3.5 w-3.5 transition-transform ${collapsed ? '-rotate-90' : ''}`} />
      </button>
    </div>
  );
});
