// The planning data store of one window: categories, tasks with their blocks, free-standing
// schedules and, beside them, the Google connection's state, with the local mutations the views
// apply before the backend answers. It fetches only when a consumer asks. A view reads it through
// a selector and re-renders only when what it selects changes.
import { createContext, useContext, useLayoutEffect, useState, type ReactNode } from 'react';
import { useAuth } from '../../account/AuthProvider';
import { categoryService } from './categoryService';
import { createStore, derivedStore, useStoreSelection, type ExternalStore } from './externalStore';
import { failureText } from '../../shell/describeError';
import {
  GoogleCalendarProvider,
  useGoogleConnection,
  type GoogleActions,
  type GoogleState,
} from './GoogleCalendarProvider';
import { createRunningLoads } from './runningLoads';
import type { Category, Schedule, Task, TaskSchedule } from './records';
import { scheduleService } from './scheduleService';
import { taskService } from './taskService';

interface PlanningState {
  categories: Category[];
  tasks: Task[];
  schedulesWithoutTasks: Schedule[];
  hasLoadedTasks: boolean;
  tasksError: string | null;
}

interface PlanningActions {
  ensureLoaded: () => Promise<void>;
  refetchTasks: () => Promise<void>;
  refetchSchedulesWithoutTasks: () => Promise<void>;
  refetchCategories: () => Promise<void>;

  applyCategoryPatch: (id: string, changes: Partial<Category>) => void;
  applyDefaultCategory: (id: string | null) => void;
  applyCategoryInsert: (category: Category) => void;
  replaceCategoryId: (oldId: string, category: Category) => void;
  removeCategoryLocal: (id: string) => void;
  applyTaskPatch: (id: string, changes: Partial<Task>) => void;
  addTaskLocal: (task: Task) => void;
  removeTaskLocal: (id: string) => void;
  replaceTaskId: (oldId: string, newId: string) => void;
  applyScheduleOnTask: (taskId: string, schedule: TaskSchedule | null) => void;
  addStandaloneSchedule: (schedule: Schedule) => void;
  applyStandaloneSchedulePatch: (id: string, changes: Partial<Schedule>) => void;
  removeStandaloneSchedule: (id: string) => void;
  setTasks: (listOrUpdate: Task[] | ((current: Task[]) => Task[])) => void;
}

export type CalendarDataValue = PlanningState &
  GoogleState &
  PlanningActions &
  Omit<GoogleActions, 'ensureGoogleStatus'>;

/** What the store does, apart from what it holds: one identity for the life of the provider. */
export type CalendarActions = PlanningActions &
  Omit<GoogleActions, 'ensureGoogleStatus'> & {
    /** The tasks held now, for a change that needs them without drawing them. */
    currentTasks: () => Task[];
  };

const initialState: PlanningState = {
  categories: [],
  tasks: [],
  schedulesWithoutTasks: [],
  hasLoadedTasks: false,
  tasksError: null,
};

/**
 * The list answered, or the one held when both are empty: a new empty list would rebuild every
 * view drawn from the store's lists, the long ones of a heavy account too, for no change.
 */
function unlessBothEmpty<T>(held: T[], answer: T[]): T[] {
  return held.length === 0 && answer.length === 0 ? held : answer;
}

const ptBR = new Intl.Collator('pt-BR');
const byName = (a: Category, b: Category) => ptBR.compare(a.name, b.name);

function createPlanningStore(ensureGoogleStatus: () => Promise<void>) {
  const store = createStore(initialState);
  const set = (changes: Partial<PlanningState>) => store.update((state) => ({ ...state, ...changes }));
  const change = <K extends keyof PlanningState>(
    key: K,
    next: (list: PlanningState[K]) => PlanningState[K],
  ) =>
    store.update((state) => {
      const list = next(state[key]);
      // The same list is no change: the store keeps its state and tells no one.
      return Object.is(list, state[key]) ? state : { ...state, [key]: list };
    });
  const running = createRunningLoads<'tasks' | 'schedules' | 'categories'>();
  let loaded = { tasks: false, schedules: false, categories: false };
  // Bumped at every change of the signed-in user: an answer started for an earlier user is
  // dropped instead of writing that user's data into the store.
  let generation = 0;

  /** Says, later, whether an answer started now still belongs to the current user. */
  const current = () => {
    const started = generation;
    return () => started === generation;
  };

  const refetchTasks = () =>
    running.share('tasks', async () => {
      const stillCurrent = current();
      set({ tasksError: null });
      try {
        const answer = await taskService.getTasksWithSchedules();
        if (!stillCurrent()) return;
        set({ tasks: answer });
        loaded.tasks = true;
      } catch (error) {
        if (!stillCurrent()) return;
        console.error('Error fetching tasks with schedules:', failureText(error, 'Failed to fetch tasks'));
        set({ tasksError: failureText(error, 'Failed to fetch tasks') });
      }
      if (stillCurrent()) set({ hasLoadedTasks: true });
    });

  /** A list the store holds as the backend answers it; a failure is logged and leaves it as it was. */
  const loadList = <T,>(
    slice: 'schedules' | 'categories',
    fetch: () => Promise<T>,
    keep: (answer: T) => void,
    failure: string,
  ) =>
    running.share(slice, async () => {
      const stillCurrent = current();
      try {
        const answer = await fetch();
        if (!stillCurrent()) return;
        keep(answer);
        loaded[slice] = true;
      } catch (error) {
        if (stillCurrent()) console.error(failure, failureText(error, ''));
      }
    });

  const refetchSchedulesWithoutTasks = () =>
    loadList(
      'schedules',
      () => scheduleService.getSchedulesWithoutTasks(),
      (answer) => change('schedulesWithoutTasks', (held) => unlessBothEmpty(held, answer)),
      'Error fetching schedules:',
    );

  const refetchCategories = () =>
    loadList(
      'categories',
      () => categoryService.listCategories(),
      (answer) => change('categories', (held) => unlessBothEmpty(held, answer)),
      'Error fetching categories:',
    );

  const ensureLoaded = async () => {
    const pending: Promise<void>[] = [];
    if (!loaded.tasks) pending.push(refetchTasks());
    if (!loaded.schedules) pending.push(refetchSchedulesWithoutTasks());
    if (!loaded.categories) pending.push(refetchCategories());
    pending.push(ensureGoogleStatus());
    await Promise.all(pending);
  };

  const actions: PlanningActions = {
    ensureLoaded,
    refetchTasks,
    refetchSchedulesWithoutTasks,
    refetchCategories,
    applyCategoryPatch: (id, changes) =>
      change('categories', (list) => list.map((c) => (c.id === id ? { ...c, ...changes } : c))),
    applyDefaultCategory: (id) =>
      change('categories', (list) => list.map((c) => ({ ...c, isDefault: id !== null && c.id === id }))),
    applyCategoryInsert: (category) =>
      change('categories', (list) => {
        const found = list.some((c) => c.id === category.id);
        const next = found ? list.map((c) => (c.id === category.id ? category : c)) : [...list, category];
        return [...next].sort(byName);
      }),
    replaceCategoryId: (oldId, category) =>
      store.update((state) => ({
        ...state,
        categories: state.categories.map((c) => (c.id === oldId ? category : c)).sort(byName),
        tasks: state.tasks.map((t) => (t.categoryId === oldId ? { ...t, categoryId: category.id } : t)),
        schedulesWithoutTasks: state.schedulesWithoutTasks.map((s) =>
          s.categoryId === oldId ? { ...s, categoryId: category.id } : s,
        ),
      })),
    removeCategoryLocal: (id) => change('categories', (list) => list.filter((c) => c.id !== id)),
    applyTaskPatch: (id, changes) =>
      change('tasks', (list) => list.map((t) => (t.id === id ? { ...t, ...changes } : t))),
    addTaskLocal: (task) => change('tasks', (list) => [task, ...list]),
    removeTaskLocal: (id) => change('tasks', (list) => list.filter((t) => t.id !== id)),
    replaceTaskId: (oldId, newId) =>
      change('tasks', (list) =>
        list.map((t) =>
          t.id === oldId ? { ...t, id: newId, schedule: t.schedule ? { ...t.schedule } : null } : t,
        ),
      ),
    applyScheduleOnTask: (taskId, schedule) =>
      change('tasks', (list) => list.map((t) => (t.id === taskId ? { ...t, schedule } : t))),
    addStandaloneSchedule: (schedule) => change('schedulesWithoutTasks', (list) => [...list, schedule]),
    applyStandaloneSchedulePatch: (id, changes) =>
      change('schedulesWithoutTasks', (list) => list.map((s) => (s.id === id ? { ...s, ...changes } : s))),
    removeStandaloneSchedule: (id) =>
      change('schedulesWithoutTasks', (list) => list.filter((s) => s.id !== id)),
    setTasks: (listOrUpdate) =>
      change('tasks', (list) => (typeof listOrUpdate === 'function' ? listOrUpdate(list) : listOrUpdate)),
  };

  return {
    store: store as ExternalStore<PlanningState>,
    actions,
    /** Empties the store for the next user without telling the views: the render under way shows it. */
    emptyQuietly: () => store.replaceQuietly(initialState),
    /** Drops what belonged to the previous user: its answers in flight and its loaded flags. */
    forgetUser: () => {
      generation += 1;
      loaded = { tasks: false, schedules: false, categories: false };
      running.forget();
      store.notify();
    },
  };
}

/** The planning state and the Google state read as one value, rebuilt only when either changes. */
function createCalendarData(
  planning: ExternalStore<PlanningState>,
  google: ExternalStore<GoogleState>,
  planningActions: PlanningActions,
  googleActions: GoogleActions,
) {
  let held: { planning: PlanningState; google: GoogleState; value: CalendarDataValue } | null = null;
  // The status check is run by ensureLoaded only.
  const { fetchGoogleEvents, connectGoogle, checkGoogleConnection, disconnectGoogle } = googleActions;
  const operations = {
    ...planningActions,
    fetchGoogleEvents,
    connectGoogle,
    checkGoogleConnection,
    disconnectGoogle,
  };
  const get = (): CalendarDataValue => {
    const planningState = planning.get();
    const googleState = google.get();
    if (!held || held.planning !== planningState || held.google !== googleState) {
      held = {
        planning: planningState,
        google: googleState,
        value: { ...operations, ...planningState, ...googleState },
      };
    }
    return held.value;
  };
  const store = derivedStore(get, [planning, google]);
  const actions: CalendarActions = { ...operations, currentTasks: () => planning.get().tasks };
  // Every member read at the moment it is read, for changes that run later than the render.
  const now = {} as CalendarDataValue;
  for (const key of Object.keys(get()) as (keyof CalendarDataValue)[]) {
    Object.defineProperty(now, key, { enumerable: true, get: () => get()[key] });
  }
  return { store, actions, now };
}

type CalendarData = ReturnType<typeof createCalendarData>;

const CalendarDataContext = createContext<CalendarData | null>(null);

function PlanningStoreProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const userId = user?.id ?? null;
  const google = useGoogleConnection();
  const [planning] = useState(() => createPlanningStore(google.actions.ensureGoogleStatus));
  const [data] = useState(() =>
    createCalendarData(planning.store, google.store, planning.actions, google.actions),
  );

  const [resetFor, setResetFor] = useState<string | null>(userId);
  if (resetFor !== userId) {
    // Emptied during render: the emptied store shows on the same render as the sign-out.
    setResetFor(userId);
    planning.emptyQuietly();
  }
  // A layout effect runs in the same task as the render that emptied the store, so no answer can
  // slip in between.
  useLayoutEffect(() => planning.forgetUser(), [userId, planning]);

  return <CalendarDataContext.Provider value={data}>{children}</CalendarDataContext.Provider>;
}

export function CalendarDataProvider({ children }: { children: ReactNode }) {
  return (
    <GoogleCalendarProvider>
      <PlanningStoreProvider>{children}</PlanningStoreProvider>
    </GoogleCalendarProvider>
  );
}

function useCalendarDataContext(): CalendarData {
  const data = useContext(CalendarDataContext);
  if (!data) throw new Error('useCalendarData must be used within a CalendarDataProvider');
  return data;
}

const wholeValue = (value: CalendarDataValue) => value;

/**
 * The store's value, or the slice `select` picks from it: the view re-renders only when that
 * slice changes (a selector may gather several members into a new object).
 */
export function useCalendarData(): CalendarDataValue;
export function useCalendarData<Selected>(select: (value: CalendarDataValue) => Selected): Selected;
export function useCalendarData<Selected>(
  select: (value: CalendarDataValue) => Selected | CalendarDataValue = wholeValue,
): Selected | CalendarDataValue {
  return useStoreSelection(useCalendarDataContext().store, select);
}

/** The store's operations alone: a view using only these never re-renders for the data. */
export function useCalendarActions(): CalendarActions {
  return useCalendarDataContext().actions;
}

/** The store itself, for a value derived from it outside React (the screen's event list). */
export function useCalendarStore(): ExternalStore<CalendarDataValue> {
  return useCalendarDataContext().store;
}

/**
 * The store's value with every member read when it is read, not when the caller rendered: for a
 * change that reads the store in a callback, without re-rendering its view on every change.
 */
export function useCalendarDataNow(): CalendarDataValue {
  return useCalendarDataContext().now;
}

/** The categories and the tasks, for a view that draws both. */
export const categoriesAndTasks = ({ categories, tasks }: CalendarDataValue) => ({ categories, tasks });

const selectCategories = (value: CalendarDataValue) => value.categories;

/** The categories alone: a view drawing only them re-renders only when they change. */
export function useCalendarCategories(): Category[] {
  return useCalendarData(selectCategories);
}
