// The planning data store of one window: categories, tasks with their blocks, free-standing
// schedules and the Google events of the visible range, with the local mutations the views apply
// before the backend answers. It fetches only when a consumer asks.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import axios from 'axios';
import { useAuth } from '../../account/AuthProvider';
import { googleEventToCalendarEvent, type CalendarEvent } from '../calendar/calendarEvent';
import { categoryService } from './categoryService';
import { googleCalendarService } from './googleCalendarService';
import { createRunningLoads } from './runningLoads';
import type { Category, Schedule, Task, TaskSchedule } from './records';
import { scheduleService } from './scheduleService';
import { taskService } from './taskService';
import { failureText } from '../../shell/describeError';
import { openLink } from '../../shell/kit/openLink';
import { useLatest } from '../../shell/kit/useLatest';

export const GOOGLE_POLL_INTERVAL_MS = 2_000;
export const GOOGLE_POLL_MAX_ATTEMPTS = 30;
export const REAUTH_MESSAGE = 'Conexão com o Google Agenda expirou. Reconecte sua conta.';

/**
 * Where a connection to Google stands: a wait for the consent given in the browser, a consent
 * address that could not be got or handed to the browser, or a wait that ended without a link.
 */
export type GoogleConnecting = 'idle' | 'waiting' | 'failed' | 'timedOut';

export interface CalendarDataValue {
  categories: Category[];
  tasks: Task[];
  schedulesWithoutTasks: Schedule[];
  hasLoadedTasks: boolean;
  tasksError: string | null;
  googleConnected: boolean;
  googleEvents: CalendarEvent[];
  isLoadingGoogle: boolean;
  hasLoadedGoogle: boolean;
  googleError: string | null;
  googleConnecting: GoogleConnecting;

  ensureLoaded: () => Promise<void>;
  refetchTasks: () => Promise<void>;
  refetchSchedulesWithoutTasks: () => Promise<void>;
  refetchCategories: () => Promise<void>;
  /** `force` fetches even when the same range is already held (after a new calendar selection). */
  fetchGoogleEvents: (start?: Date | null, end?: Date | null, options?: { force?: boolean }) => Promise<void>;
  connectGoogle: () => Promise<void>;
  /** Waits for the link again, without opening another consent page. */
  checkGoogleConnection: () => void;
  /** Resolves whether the link is gone. */
  disconnectGoogle: () => Promise<boolean>;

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

/** What the store does, apart from what it holds: one identity for the life of the provider. */
export type CalendarActions = Omit<
  CalendarDataValue,
  | 'categories'
  | 'tasks'
  | 'schedulesWithoutTasks'
  | 'hasLoadedTasks'
  | 'tasksError'
  | 'googleConnected'
  | 'googleEvents'
  | 'isLoadingGoogle'
  | 'hasLoadedGoogle'
  | 'googleError'
  | 'googleConnecting'
> & {
  /** The tasks held now, for a change that needs them without drawing them. */
  currentTasks: () => Task[];
};

interface GoogleRange {
  start: number | undefined;
  end: number | undefined;
}

const ptBR = new Intl.Collator('pt-BR');
const byName = (a: Category, b: Category) => ptBR.compare(a.name, b.name);

function isReauthRequired(error: unknown): boolean {
  if (!axios.isAxiosError(error) || error.response?.status !== 403) return false;
  const body: unknown = error.response.data;
  return (
    typeof body === 'object' &&
    body !== null &&
    (body as { code?: unknown }).code === 'GOOGLE_REAUTH_REQUIRED'
  );
}

function sameRange(a: GoogleRange | null, b: GoogleRange): boolean {
  return a !== null && a.start === b.start && a.end === b.end;
}

const CalendarDataContext = createContext<CalendarDataValue | null>(null);
// The slices a view may read alone, so that it re-renders only when its slice changes.
const CalendarActionsContext = createContext<CalendarActions | null>(null);
const CalendarCategoriesContext = createContext<Category[] | null>(null);

export function CalendarDataProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const userId = user?.id ?? null;

  const [categories, setCategories] = useState<Category[]>([]);
  const [tasks, setTasksState] = useState<Task[]>([]);
  const [schedulesWithoutTasks, setSchedulesWithoutTasks] = useState<Schedule[]>([]);
  const [hasLoadedTasks, setHasLoadedTasks] = useState(false);
  const [tasksError, setTasksError] = useState<string | null>(null);
  const [googleConnected, setGoogleConnected] = useState(false);
  const [googleEvents, setGoogleEvents] = useState<CalendarEvent[]>([]);
  const [isLoadingGoogle, setIsLoadingGoogle] = useState(false);
  const [hasLoadedGoogle, setHasLoadedGoogle] = useState(false);
  const [googleError, setGoogleError] = useState<string | null>(null);
  const [googleConnecting, setGoogleConnecting] = useState<GoogleConnecting>('idle');

  const loaded = useRef({ tasks: false, schedules: false, categories: false, googleStatus: false });
  const [running] = useState(() => createRunningLoads<keyof typeof loaded.current>());
  const lastGoogleRange = useRef<GoogleRange | null>(null);
  const googleEventCount = useRef(0);
  const latestGoogleRequest = useRef(0);
  const pollTimer = useRef<ReturnType<typeof setInterval> | null>(null);
  // Bumped whenever a poll stops, so answers of a stopped poll are ignored.
  const activePoll = useRef(0);
  // Bumped at every change of the signed-in user: an answer started for an earlier user is
  // dropped instead of writing that user's data into the store.
  const generation = useRef(0);

  const stopPoll = useCallback(() => {
    if (pollTimer.current !== null) clearInterval(pollTimer.current);
    pollTimer.current = null;
    activePoll.current += 1;
  }, []);

  const [resetFor, setResetFor] = useState<string | null>(userId);
  if (resetFor !== userId) {
    // Adjusting state during render: the emptied store shows on the same render as the sign-out.
    setResetFor(userId);
    setCategories([]);
    setTasksState([]);
    setSchedulesWithoutTasks([]);
    setHasLoadedTasks(false);
    setTasksError(null);
    setGoogleConnected(false);
    setGoogleEvents([]);
    setIsLoadingGoogle(false);
    setHasLoadedGoogle(false);
    setGoogleError(null);
    setGoogleConnecting('idle');
  }
  // A layout effect runs in the same task as the render that emptied the store, so no answer can
  // slip in between.
  useLayoutEffect(() => {
    generation.current += 1;
    loaded.current = { tasks: false, schedules: false, categories: false, googleStatus: false };
    running.forget();
    lastGoogleRange.current = null;
    googleEventCount.current = 0;
    stopPoll();
  }, [userId, stopPoll, running]);

  useEffect(() => stopPoll, [stopPoll]);

  /** Says, later, whether an answer started now still belongs to the current user. */
  const current = useCallback(() => {
    const started = generation.current;
    return () => started === generation.current;
  }, []);

  const refetchTasks = useCallback(
    () =>
      running.share('tasks', async () => {
        const stillCurrent = current();
        setTasksError(null);
        try {
          const answer = await taskService.getTasksWithSchedules();
          if (!stillCurrent()) return;
          setTasksState(answer);
          loaded.current.tasks = true;
        } catch (error) {
          if (!stillCurrent()) return;
          console.error('Error fetching tasks with schedules:', failureText(error, 'Failed to fetch tasks'));
          setTasksError(failureText(error, 'Failed to fetch tasks'));
        }
        if (stillCurrent()) setHasLoadedTasks(true);
      }),
    [current, running],
  );

  /** A list the store holds as the backend answers it; a failure is logged and leaves it as it was. */
  const loadList = useCallback(
    <T,>(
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
          loaded.current[slice] = true;
        } catch (error) {
          if (stillCurrent()) console.error(failure, failureText(error, ''));
        }
      }),
    [current, running],
  );

  const refetchSchedulesWithoutTasks = useCallback(
    () =>
      loadList(
        'schedules',
        () => scheduleService.getSchedules(),
        (answer) => setSchedulesWithoutTasks(answer.filter((schedule) => !schedule.taskId)),
        'Error fetching schedules:',
      ),
    [loadList],
  );

  const refetchCategories = useCallback(
    () =>
      loadList(
        'categories',
        () => categoryService.listCategories(),
        setCategories,
        'Error fetching categories:',
      ),
    [loadList],
  );

  const checkGoogleStatus = useCallback(
    () =>
      running.share('googleStatus', async () => {
        const stillCurrent = current();
        let connected = false;
        try {
          const answer = await googleCalendarService.getConnectionStatus();
          if (!stillCurrent()) return;
          connected = answer.isConnected === true;
          setGoogleConnected(connected);
          loaded.current.googleStatus = true;
        } catch (error) {
          if (!stillCurrent()) return;
          console.error('Error checking Google Calendar connection:', failureText(error, ''));
        }
        if (!connected) setHasLoadedGoogle(true);
      }),
    [current, running],
  );

  const ensureLoaded = useCallback(async () => {
    const pending: Promise<void>[] = [];
    if (!loaded.current.tasks) pending.push(refetchTasks());
    if (!loaded.current.schedules) pending.push(refetchSchedulesWithoutTasks());
    if (!loaded.current.categories) pending.push(refetchCategories());
    if (!loaded.current.googleStatus) pending.push(checkGoogleStatus());
    await Promise.all(pending);
  }, [refetchTasks, refetchSchedulesWithoutTasks, refetchCategories, checkGoogleStatus]);

  const fetchGoogleEvents = useCallback(
    async (start?: Date | null, end?: Date | null, options: { force?: boolean } = {}) => {
      const range: GoogleRange = { start: start?.getTime(), end: end?.getTime() };
      const held = sameRange(lastGoogleRange.current, range) && googleEventCount.current > 0;
      if (held && !options.force) return;
      const stillCurrent = current();
      const request = ++latestGoogleRequest.current;
      // Only the newest request may write: an answer for a range the user has left is dropped.
      const isLatest = () => stillCurrent() && request === latestGoogleRequest.current;
      setIsLoadingGoogle(true);
      setGoogleError(null);
      try {
        const answer = await googleCalendarService.getGoogleEvents(start?.toISOString(), end?.toISOString());
        if (!isLatest()) return;
        const events = answer.map(googleEventToCalendarEvent);
        setGoogleEvents(events);
        googleEventCount.current = events.length;
        lastGoogleRange.current = range;
      } catch (error) {
        if (!isLatest()) return;
        console.error('Error fetching Google Calendar events:', failureText(error, ''));
        if (isReauthRequired(error)) {
          setGoogleConnected(false);
          setGoogleEvents([]);
          googleEventCount.current = 0;
          lastGoogleRange.current = null;
          setGoogleError(REAUTH_MESSAGE);
        } else {
          setGoogleError('Failed to fetch Google Calendar events');
        }
      }
      setIsLoadingGoogle(false);
      setHasLoadedGoogle(true);
    },
    [current],
  );

  const pollForLink = useCallback(() => {
    const stillCurrent = current();
    stopPoll();
    setGoogleConnecting('waiting');
    const poll = activePoll.current;
    const isActive = () => poll === activePoll.current && stillCurrent();
    let attempts = 0;
    const timer = setInterval(() => {
      attempts += 1;
      const attempt = attempts;
      const last = attempt >= GOOGLE_POLL_MAX_ATTEMPTS;
      // No further attempt after the last one; its answer is still read.
      if (last) clearInterval(timer);
      console.log(`Polling attempt ${attempt}/${GOOGLE_POLL_MAX_ATTEMPTS}...`);
      googleCalendarService.getConnectionStatus().then(
        ({ isConnected }) => {
          if (!isActive()) return;
          if (isConnected) {
            console.log('✅ Google Calendar connected successfully!');
            setGoogleConnected(true);
            setGoogleConnecting('idle');
            stopPoll();
          } else if (last) {
            console.log('⏱️ Polling timeout: Connection not detected within 1 minute');
            setGoogleConnecting('timedOut');
            stopPoll();
          }
        },
        (error: unknown) => {
          if (!isActive()) return;
          console.error('Error during polling:', failureText(error, ''));
          if (last) {
            setGoogleConnecting('timedOut');
            stopPoll();
          }
        },
      );
    }, GOOGLE_POLL_INTERVAL_MS);
    pollTimer.current = timer;
  }, [current, stopPoll]);

  const connectGoogle = useCallback(async () => {
    const stillCurrent = current();
    // The wait shows from the press: asking for the consent address is part of it.
    stopPoll();
    setGoogleConnecting('waiting');
    try {
      console.log('Connecting to Google Calendar...');
      const { authUrl } = await googleCalendarService.connectGoogle();
      console.log('Got auth URL:', authUrl);
      await openLink(authUrl);
      console.log('Opened auth URL in browser. Starting polling for connection status...');
    } catch (error) {
      if (!stillCurrent()) return;
      console.error('Error connecting Google Calendar:', failureText(error, ''));
      setGoogleError('Failed to connect Google Calendar');
      setGoogleConnecting('failed');
      return;
    }
    if (!stillCurrent()) return;
    pollForLink();
  }, [current, stopPoll, pollForLink]);

  const disconnectGoogle = useCallback(async () => {
    const stillCurrent = current();
    try {
      await googleCalendarService.disconnectGoogle();
      if (!stillCurrent()) return false;
      setGoogleConnected(false);
      setGoogleEvents([]);
      googleEventCount.current = 0;
      lastGoogleRange.current = null;
      return true;
    } catch (error) {
      if (!stillCurrent()) return false;
      console.error('Error disconnecting Google Calendar:', failureText(error, ''));
      setGoogleError('Failed to disconnect Google Calendar');
      return false;
    }
  }, [current]);

  const mutators = useMemo(
    () => ({
      applyCategoryPatch: (id: string, changes: Partial<Category>) =>
        setCategories((list) => list.map((c) => (c.id === id ? { ...c, ...changes } : c))),
      applyDefaultCategory: (id: string | null) =>
        setCategories((list) => list.map((c) => ({ ...c, isDefault: id !== null && c.id === id }))),
      applyCategoryInsert: (category: Category) =>
        setCategories((list) => {
          const found = list.some((c) => c.id === category.id);
          const next = found ? list.map((c) => (c.id === category.id ? category : c)) : [...list, category];
          return [...next].sort(byName);
        }),
      replaceCategoryId: (oldId: string, category: Category) => {
        setCategories((list) => list.map((c) => (c.id === oldId ? category : c)).sort(byName));
        setTasksState((list) =>
          list.map((t) => (t.categoryId === oldId ? { ...t, categoryId: category.id } : t)),
        );
        setSchedulesWithoutTasks((list) =>
          list.map((s) => (s.categoryId === oldId ? { ...s, categoryId: category.id } : s)),
        );
      },
      removeCategoryLocal: (id: string) => setCategories((list) => list.filter((c) => c.id !== id)),
      applyTaskPatch: (id: string, changes: Partial<Task>) =>
        setTasksState((list) => list.map((t) => (t.id === id ? { ...t, ...changes } : t))),
      addTaskLocal: (task: Task) => setTasksState((list) => [task, ...list]),
      removeTaskLocal: (id: string) => setTasksState((list) => list.filter((t) => t.id !== id)),
      replaceTaskId: (oldId: string, newId: string) =>
        setTasksState((list) =>
          list.map((t) =>
            t.id === oldId ? { ...t, id: newId, schedule: t.schedule ? { ...t.schedule } : null } : t,
          ),
        ),
      applyScheduleOnTask: (taskId: string, schedule: TaskSchedule | null) =>
        setTasksState((list) => list.map((t) => (t.id === taskId ? { ...t, schedule } : t))),
      addStandaloneSchedule: (schedule: Schedule) => setSchedulesWithoutTasks((list) => [...list, schedule]),
      applyStandaloneSchedulePatch: (id: string, changes: Partial<Schedule>) =>
        setSchedulesWithoutTasks((list) => list.map((s) => (s.id === id ? { ...s, ...changes } : s))),
      removeStandaloneSchedule: (id: string) =>
        setSchedulesWithoutTasks((list) => list.filter((s) => s.id !== id)),
      setTasks: (listOrUpdate: Task[] | ((current: Task[]) => Task[])) => setTasksState(listOrUpdate),
    }),
    [],
  );

  const heldTasks = useLatest(tasks);
  const actions = useMemo<CalendarActions>(
    () => ({
      ensureLoaded,
      refetchTasks,
      refetchSchedulesWithoutTasks,
      refetchCategories,
      fetchGoogleEvents,
      connectGoogle,
      checkGoogleConnection: pollForLink,
      disconnectGoogle,
      ...mutators,
      currentTasks: () => heldTasks.current,
    }),
    [
      ensureLoaded,
      refetchTasks,
      refetchSchedulesWithoutTasks,
      refetchCategories,
      fetchGoogleEvents,
      connectGoogle,
      pollForLink,
      disconnectGoogle,
      mutators,
      heldTasks,
    ],
  );

  const value = useMemo<CalendarDataValue>(
    () => ({
      ...actions,
      categories,
      tasks,
      schedulesWithoutTasks,
      hasLoadedTasks,
      tasksError,
      googleConnected,
      googleEvents,
      isLoadingGoogle,
      hasLoadedGoogle,
      googleError,
      googleConnecting,
    }),
    [
      actions,
      categories,
      tasks,
      schedulesWithoutTasks,
      hasLoadedTasks,
      tasksError,
      googleConnected,
      googleEvents,
      isLoadingGoogle,
      hasLoadedGoogle,
      googleError,
      googleConnecting,
    ],
  );

  return (
    <CalendarActionsContext.Provider value={actions}>
      <CalendarCategoriesContext.Provider value={categories}>
        <CalendarDataContext.Provider value={value}>{children}</CalendarDataContext.Provider>
      </CalendarCategoriesContext.Provider>
    </CalendarActionsContext.Provider>
  );
}

/** The store's operations alone: a view using only these never re-renders for the data. */
export function useCalendarActions(): CalendarActions {
  const value = useContext(CalendarActionsContext);
  if (!value) throw new Error('useCalendarActions must be used within a CalendarDataProvider');
  return value;
}

/** The categories alone: a view drawing only them re-renders only when they change. */
export function useCalendarCategories(): Category[] {
  const value = useContext(CalendarCategoriesContext);
  if (!value) throw new Error('useCalendarCategories must be used within a CalendarDataProvider');
  return value;
}

export function useCalendarData(): CalendarDataValue {
  const value = useContext(CalendarDataContext);
  if (!value) throw new Error('useCalendarData must be used within a CalendarDataProvider');
  return value;
}

export interface GoogleCalendarRange {
  startDate?: Date | null;
  endDate?: Date | null;
}

/** The main screen's view of the Google part of the store: follows the visible range. */
export function useGoogleCalendar({ startDate, endDate }: GoogleCalendarRange) {
  const {
    googleConnected,
    googleEvents,
    googleError,
    googleConnecting,
    ensureLoaded,
    fetchGoogleEvents,
    connectGoogle,
    checkGoogleConnection,
    disconnectGoogle,
  } = useCalendarData();
  const askedRange = useRef<GoogleRange | null>(null);
  const start = startDate?.getTime();
  const end = endDate?.getTime();

  useEffect(() => {
    void ensureLoaded();
  }, [ensureLoaded]);

  useEffect(() => {
    // With the link gone (disconnected, or expired), the next link fetches the range again.
    if (!googleConnected) askedRange.current = null;
    if (!googleConnected || start === undefined || end === undefined) return;
    const range = { start, end };
    if (sameRange(askedRange.current, range)) return;
    askedRange.current = range;
    void fetchGoogleEvents(new Date(start), new Date(end));
  }, [googleConnected, start, end, fetchGoogleEvents]);

  const refreshEventsForCurrentRange = useCallback(async () => {
    if (!googleConnected || start === undefined || end === undefined) return;
    askedRange.current = { start, end };
    await fetchGoogleEvents(new Date(start), new Date(end), { force: true });
  }, [googleConnected, start, end, fetchGoogleEvents]);

  return {
    isConnected: googleConnected,
    googleEvents,
    connecting: googleConnecting,
    reauthRequired: !googleConnected && googleError === REAUTH_MESSAGE,
    connectGoogle,
    checkGoogleConnection,
    disconnectGoogle,
    refreshEventsForCurrentRange,
  };
}
