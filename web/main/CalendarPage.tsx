// The main window's screen: the task list beside the header, the composer and either the day
// list or the week grid, all drawing the one event list this screen owns.
import {
  Suspense,
  lazy,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ComponentProps,
  type CSSProperties,
} from 'react';
import { useAuth } from '../account/AuthProvider';
import { useUser } from '../account/UserProvider';
import { useToast } from '../shell/toast';
import { useScrollViewport } from '../shell/kit/useWindowedRows';
import { afterNextPaint } from '../shell/kit/afterNextPaint';
import { prepareBlockPlacements } from '../planning/calendar/blockPlacement';
import { addDays, endOfDay, firstVisibleDay, startOfDay } from '../planning/calendar/days';
import { ChatComposer } from '../assistant/ChatComposer';
import { NewEventPopover } from '../planning/calendar/NewEventPopover';
import {
  useCalendarEventList,
  useEventsOf,
  type CalendarEventList,
} from '../planning/calendar/useCalendarEvents';
import { useCalendarHandlers } from '../planning/calendar/useCalendarHandlers';
import { useNewEventPopover } from '../planning/calendar/useNewEventPopover';
import { WeeklyCalendar, type WeeklyCalendarHandle } from '../planning/calendar/WeeklyCalendar';
import { useCalendarActions, useCalendarData } from '../planning/data/CalendarDataProvider';
import { useStoreSelection } from '../planning/data/externalStore';
import { useGoogleCalendar } from '../planning/data/useGoogleCalendar';
import { DayList } from '../planning/daylist';
import { FocusWindowSync } from '../planning/focus/FocusWindowSync';
import { TaskList } from '../planning/tasklist/TaskList';
import { SettingsModal } from '../settings/SettingsModal';
import { CalendarHeader } from './CalendarHeader';
import { GoogleCalendarsOverlay } from './GoogleCalendarsOverlay';
import { googleNotice, useGoogleNoticeToasts } from './googleNotices';
import { isIntroSeen, markIntroSeen } from './introSeen';
import { MainMenu } from './MainMenu';
import {
  GRID_DAY_COUNTS,
  LIST_DAY_COUNTS,
  forgetOnboardingFocusDate,
  initialFocusDate,
  type ViewMode,
} from './screenPreferences';
import { composerClearance, gridAreaClass, headerRowClass, isComposerCompact } from './screenLayout';
import { useScreenPreferences } from './useScreenPreferences';
import { isTodayVisible, periodTitle } from './visiblePeriod';

const TODAY_SCROLL_DELAY_MS = 80;
// The session could not be cleared: the user is still signed in.
export const SIGN_OUT_FAILED_TEXT = 'Não foi possível sair. Tente novamente.';

// The presentation and its animation library load only when it is first shown.
const IntroCarousel = lazy(() =>
  import('../intro/IntroCarousel').then((module) => ({ default: module.IntroCarousel })),
);

interface DateRange {
  startDate: Date;
  endDate: Date;
}

function currentWeek(now: Date): DateRange {
  const first = firstVisibleDay(now, 7);
  return { startDate: first, endDate: endOfDay(addDays(first, 6)) };
}

function scrollNowLineToMiddle(behavior: ScrollBehavior): void {
  document.querySelector('[data-current-time-line]')?.scrollIntoView({ behavior, block: 'center' });
}

export function CalendarPage() {
  const { logout } = useAuth();
  const { user: profile, error: profileError } = useUser();
  const { ensureLoaded, refetchTasks, refetchSchedulesWithoutTasks } = useCalendarActions();
  const tasksFailed = useCalendarData((value) => value.tasksError !== null);
  const { preferences, setViewMode, setSidebarOpen, setDayCount } = useScreenPreferences();
  const { viewMode, sidebarOpen } = preferences;
  const dayCount = viewMode === 'grid' ? preferences.gridDayCount : preferences.listDayCount;

  const [focusDate, setFocusDate] = useState(() => initialFocusDate());
  useEffect(forgetOnboardingFocusDate, []);
  const [googleRange, setGoogleRange] = useState<DateRange>(() => currentWeek(new Date()));
  const google = useGoogleCalendar(googleRange);
  const { showError } = useToast();
  // The screen owns the event list but does not draw it: only the views below that draw the
  // records re-render when a task changes.
  const calendar = useCalendarEventList();
  const handlers = useCalendarHandlers(calendar);
  const grid = useRef<WeeklyCalendarHandle>(null);
  const clearSelection = useCallback(() => grid.current?.clearSelection(), []);
  const newEvent = useNewEventPopover({ eventList: calendar, clearSelection });
  const onComposerChange = useCallback(() => {
    void refetchTasks();
    void refetchSchedulesWithoutTasks();
  }, [refetchTasks, refetchSchedulesWithoutTasks]);

  const [googlePanelOpen, setGooglePanelOpen] = useState(false);
  useGoogleNoticeToasts(googleNotice(google.connecting, google.reauthRequired), googlePanelOpen, showError);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [introOpen, setIntroOpen] = useState(
    () => Boolean(profile?.onboardingCompletedAt) && profile !== null && !isIntroSeen(profile.id),
  );

  useEffect(() => {
    void ensureLoaded();
  }, [ensureLoaded]);
  // The classes that place the grid's blocks are made once the first rows are on screen, rather
  // than in the first switch to the grid.
  const tasksLoaded = useCalendarData((value) => value.hasLoadedTasks);
  useEffect(() => (tasksLoaded ? afterNextPaint(prepareBlockPlacements) : undefined), [tasksLoaded]);

  const todayScroll = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (todayScroll.current !== null) clearTimeout(todayScroll.current);
    },
    [],
  );
  const goToToday = () => {
    setFocusDate(startOfDay(new Date()));
    if (viewMode !== 'grid') return;
    if (todayScroll.current !== null) clearTimeout(todayScroll.current);
    todayScroll.current = setTimeout(() => scrollNowLineToMiddle('smooth'), TODAY_SCROLL_DELAY_MS);
  };

  const viewArea = useRef<HTMLDivElement>(null);
  const viewport = useScrollViewport(viewArea);
  // Set while the grid is about to be drawn for the first time (the screen opens in grid mode, or
  // the user switches to it), so that drawing puts the now line in view: before the paint, and
  // telling the grid at once which of its hours are now in view.
  const enteringGrid = useRef(viewMode === 'grid');
  useLayoutEffect(() => {
    if (viewMode !== 'grid' || !enteringGrid.current) return;
    enteringGrid.current = false;
    scrollNowLineToMiddle('auto');
    viewport.notify();
  }, [viewMode, viewport]);
  const chooseViewMode = (mode: ViewMode) => {
    if (mode === 'grid' && viewMode !== 'grid') enteringGrid.current = true;
    setViewMode(mode);
  };

  const onWeekChange = useCallback((first: Date, last: Date) => {
    console.log('Week changed:', first, last);
    setGoogleRange({ startDate: startOfDay(first), endDate: endOfDay(last) });
  }, []);

  const closeIntro = () => {
    setIntroOpen(false);
    if (profile) markIntroSeen(profile.id);
  };

  const layout = { viewMode, dayCount, sidebarOpen };
  const composerCompact = useStoreSelection(calendar.store, (events) =>
    isComposerCompact(viewMode, dayCount, focusDate, events),
  );
  const now = new Date();

  return (
    <div data-agent-chat-open="" className="flex h-screen w-full overflow-hidden bg-gray-900">
      <div className={sidebarOpen ? 'flex h-full shrink-0' : 'hidden'}>
        <ScreenTaskList
          calendar={calendar}
          selectedDate={now}
          onEventUpdate={calendar.onEventUpdate}
          onRefetch={refetchTasks}
          onToggleSidebar={() => setSidebarOpen(!sidebarOpen)}
        />
      </div>
      <main className="relative flex min-w-0 flex-1 flex-col">
        <CalendarHeader
          title={periodTitle(focusDate, dayCount)}
          rowClassName={headerRowClass(layout)}
          offline={profileError !== null || tasksFailed}
          showToday={!isTodayVisible(focusDate, dayCount, now)}
          onToday={goToToday}
          onStep={(direction) => setFocusDate((day) => addDays(day, direction * dayCount))}
          dayCount={dayCount}
          dayCountChoices={viewMode === 'grid' ? GRID_DAY_COUNTS : LIST_DAY_COUNTS}
          onDayCountChange={(count) => setDayCount(viewMode, count)}
          viewMode={viewMode}
          onViewModeChange={chooseViewMode}
          sidebarOpen={sidebarOpen}
          onShowSidebar={() => setSidebarOpen(true)}
          menu={
            <MainMenu
              googleConnected={google.isConnected}
              onOpenGoogle={() => setGooglePanelOpen(true)}
              onOpenIntro={() => setIntroOpen(true)}
              onOpenSettings={() => setSettingsOpen(true)}
              onSignOut={() => void logout().catch(() => showError(SIGN_OUT_FAILED_TEXT))}
            />
          }
        />
        <ChatComposer compact={composerCompact} onChange={onComposerChange} />
        <div
          ref={viewArea}
          className="min-h-0 flex-1 overflow-y-auto"
          style={{ '--float-clearance': composerClearance(composerCompact) } as CSSProperties}
        >
          {/* Taken down while the day list shows: a busy week's blocks are quicker to draw again
              than to hide, and a hidden grid would hold them all. */}
          {viewMode === 'grid' ? (
            <div className={gridAreaClass(preferences.gridDayCount)}>
              <ScreenWeeklyCalendar
                {...handlers}
                calendar={calendar}
                focusDate={focusDate}
                dayCount={preferences.gridDayCount}
                onWeekChange={onWeekChange}
                onTimeRangeSelect={newEvent.onTimeRangeSelect}
                onSelectionChange={newEvent.onSelectionChange}
                viewport={viewport}
                ref={grid}
              />
            </div>
          ) : (
            <ScreenDayList
              calendar={calendar}
              focusDate={focusDate}
              dayCount={preferences.listDayCount}
              onToggleCompletion={handlers.onToggleCompletion}
              onStartTask={handlers.onStartTask}
              // Only the schedule goes: the task returns to the backlog, as the row's hint says.
              onRemoveEvent={handlers.onRemoveEvent}
              framed={!sidebarOpen}
            />
          )}
        </div>
        <ScreenFocusWindowSync calendar={calendar} />
      </main>
      <NewEventPopover popover={newEvent.popover} />
      {googlePanelOpen && (
        <GoogleCalendarsOverlay
          isConnected={google.isConnected}
          connecting={google.connecting}
          reauthRequired={google.reauthRequired}
          onConnect={() => void google.connectGoogle()}
          onCheckAgain={google.checkGoogleConnection}
          onDisconnect={async () => {
            const gone = await google.disconnectGoogle();
            // A failed disconnection keeps the panel open, saying so.
            if (gone) setGooglePanelOpen(false);
            return gone;
          }}
          onClose={() => setGooglePanelOpen(false)}
          onSettingsChange={() => void google.refreshEventsForCurrentRange()}
        />
      )}
      <SettingsModal isOpen={settingsOpen} onClose={() => setSettingsOpen(false)} />
      {introOpen && (
        <Suspense fallback={null}>
          <IntroCarousel onDone={closeIntro} />
        </Suspense>
      )}
    </div>
  );
}

// The views that draw the screen's records, each reading them itself.
type DrawnFrom<Props> = Omit<Props, 'events'> & { calendar: CalendarEventList };

function ScreenTaskList({ calendar, ...props }: DrawnFrom<ComponentProps<typeof TaskList>>) {
  const events = useEventsOf(calendar);
  const tasks = useCalendarData((value) => value.tasks);
  return <TaskList {...props} events={events} allTasks={tasks} />;
}

function ScreenWeeklyCalendar({
  calendar,
  ...props
}: DrawnFrom<Omit<ComponentProps<typeof WeeklyCalendar>, 'isLoading'>>) {
  const events = useEventsOf(calendar);
  const isLoading = useCalendarData((value) => !value.hasLoadedTasks && !value.hasLoadedGoogle);
  return <WeeklyCalendar {...props} events={events} isLoading={isLoading} />;
}

function ScreenDayList({ calendar, ...props }: DrawnFrom<ComponentProps<typeof DayList>>) {
  return <DayList {...props} events={useEventsOf(calendar)} />;
}

function ScreenFocusWindowSync({ calendar }: { calendar: CalendarEventList }) {
  return <FocusWindowSync events={useEventsOf(calendar)} />;
}
