// The link to the user's Google calendars, beside the planning store: whether it works, the events
// of the range last fetched, and the connect flow with its poll for the consent given in the
// browser.
import { createContext, useContext, useEffect, useLayoutEffect, useState, type ReactNode } from 'react';
import axios from 'axios';
import { useAuth } from '../../account/AuthProvider';
import { openLink } from '../../shell/kit/openLink';
import { googleEventToCalendarEvent, type CalendarEvent } from '../calendar/calendarEvent';
import { createStore, type ExternalStore } from './externalStore';
import { failureText } from '../../shell/describeError';
import { googleCalendarService } from './googleCalendarService';
import { createRunningLoads } from './runningLoads';

export const GOOGLE_POLL_INTERVAL_MS = 2_000;
export const GOOGLE_POLL_MAX_ATTEMPTS = 30;
export const REAUTH_MESSAGE = 'Conexão com o Google Agenda expirou. Reconecte sua conta.';

/**
 * Where a connection to Google stands: a wait for the consent given in the browser, a consent
 * address that could not be got or handed to the browser, or a wait that ended without a link.
 */
export type GoogleConnecting = 'idle' | 'waiting' | 'failed' | 'timedOut';

export interface GoogleState {
  googleConnected: boolean;
  googleEvents: CalendarEvent[];
  isLoadingGoogle: boolean;
  hasLoadedGoogle: boolean;
  googleError: string | null;
  googleConnecting: GoogleConnecting;
}

export interface GoogleActions {
  /** The status check, unless one has already succeeded since the last change of user. */
  ensureGoogleStatus: () => Promise<void>;
  /** `force` fetches even when the same range is already held (after a new calendar selection). */
  fetchGoogleEvents: (start?: Date | null, end?: Date | null, options?: { force?: boolean }) => Promise<void>;
  connectGoogle: () => Promise<void>;
  /** Waits for the link again, without opening another consent page. */
  checkGoogleConnection: () => void;
  /** Resolves whether the link is gone. */
  disconnectGoogle: () => Promise<boolean>;
}

interface GoogleRange {
  start: number | undefined;
  end: number | undefined;
}

export function sameRange(a: GoogleRange | null, b: GoogleRange): boolean {
  return a !== null && a.start === b.start && a.end === b.end;
}

const initialState: GoogleState = {
  googleConnected: false,
  googleEvents: [],
  isLoadingGoogle: false,
  hasLoadedGoogle: false,
  googleError: null,
  googleConnecting: 'idle',
};

function isReauthRequired(error: unknown): boolean {
  if (!axios.isAxiosError(error) || error.response?.status !== 403) return false;
  const body: unknown = error.response.data;
  return (
    typeof body === 'object' &&
    body !== null &&
    (body as { code?: unknown }).code === 'GOOGLE_REAUTH_REQUIRED'
  );
}

function createGoogleConnection() {
  const store = createStore(initialState);
  const set = (changes: Partial<GoogleState>) => store.update((state) => ({ ...state, ...changes }));
  const running = createRunningLoads<'status'>();
  let statusLoaded = false;
  let lastRange: GoogleRange | null = null;
  let latestRequest = 0;
  let pollTimer: ReturnType<typeof setInterval> | null = null;
  // Bumped whenever a poll stops, so answers of a stopped poll are ignored.
  let activePoll = 0;
  // Bumped at every change of the signed-in user: an answer started for an earlier user is
  // dropped instead of writing that user's link into the store.
  let generation = 0;

  /** Says, later, whether an answer started now still belongs to the current user. */
  const current = () => {
    const started = generation;
    return () => started === generation;
  };

  const stopPoll = () => {
    if (pollTimer !== null) clearInterval(pollTimer);
    pollTimer = null;
    activePoll += 1;
  };

  const forgetEvents = () => {
    lastRange = null;
    set({ googleConnected: false, googleEvents: [] });
  };

  const ensureGoogleStatus = () => {
    if (statusLoaded) return Promise.resolve();
    return running.share('status', async () => {
      const stillCurrent = current();
      let connected = false;
      try {
        const answer = await googleCalendarService.getConnectionStatus();
        if (!stillCurrent()) return;
        connected = answer.isConnected === true;
        set({ googleConnected: connected });
        statusLoaded = true;
      } catch (error) {
        if (!stillCurrent()) return;
        console.error('Error checking Google Calendar connection:', failureText(error, ''));
      }
      if (!connected) set({ hasLoadedGoogle: true });
    });
  };

  const fetchGoogleEvents: GoogleActions['fetchGoogleEvents'] = async (start, end, options = {}) => {
    const range: GoogleRange = { start: start?.getTime(), end: end?.getTime() };
    const held = sameRange(lastRange, range) && store.get().googleEvents.length > 0;
    if (held && !options.force) return;
    const stillCurrent = current();
    const request = ++latestRequest;
    // Only the newest request may write: an answer for a range the user has left is dropped.
    const isLatest = () => stillCurrent() && request === latestRequest;
    set({ isLoadingGoogle: true, googleError: null });
    try {
      const answer = await googleCalendarService.getGoogleEvents(start?.toISOString(), end?.toISOString());
      if (!isLatest()) return;
      set({ googleEvents: answer.map(googleEventToCalendarEvent) });
      lastRange = range;
    } catch (error) {
      if (!isLatest()) return;
      console.error('Error fetching Google Calendar events:', failureText(error, ''));
      if (isReauthRequired(error)) {
        forgetEvents();
        set({ googleError: REAUTH_MESSAGE });
      } else {
        set({ googleError: 'Failed to fetch Google Calendar events' });
      }
    }
    set({ isLoadingGoogle: false, hasLoadedGoogle: true });
  };

  const pollForLink = () => {
    const stillCurrent = current();
    stopPoll();
    set({ googleConnecting: 'waiting' });
    const poll = activePoll;
    const isActive = () => poll === activePoll && stillCurrent();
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
            set({ googleConnected: true, googleConnecting: 'idle' });
            stopPoll();
          } else if (last) {
            console.log('⏱️ Polling timeout: Connection not detected within 1 minute');
            set({ googleConnecting: 'timedOut' });
            stopPoll();
          }
        },
        (error: unknown) => {
          if (!isActive()) return;
          console.error('Error during polling:', failureText(error, ''));
          if (last) {
            set({ googleConnecting: 'timedOut' });
            stopPoll();
          }
        },
      );
    }, GOOGLE_POLL_INTERVAL_MS);
    pollTimer = timer;
  };

  const connectGoogle = async () => {
    const stillCurrent = current();
    // The wait shows from the press: asking for the consent address is part of it.
    stopPoll();
    set({ googleConnecting: 'waiting' });
    try {
      console.log('Connecting to Google Calendar...');
      const { authUrl } = await googleCalendarService.connectGoogle();
      console.log('Got auth URL:', authUrl);
      await openLink(authUrl);
      console.log('Opened auth URL in browser. Starting polling for connection status...');
    } catch (error) {
      if (!stillCurrent()) return;
      console.error('Error connecting Google Calendar:', failureText(error, ''));
      set({ googleError: 'Failed to connect Google Calendar', googleConnecting: 'failed' });
      return;
    }
    if (!stillCurrent()) return;
    pollForLink();
  };

  const disconnectGoogle = async () => {
    const stillCurrent = current();
    try {
      await googleCalendarService.disconnectGoogle();
      if (!stillCurrent()) return false;
      forgetEvents();
      return true;
    } catch (error) {
      if (!stillCurrent()) return false;
      console.error('Error disconnecting Google Calendar:', failureText(error, ''));
      set({ googleError: 'Failed to disconnect Google Calendar' });
      return false;
    }
  };

  const actions: GoogleActions = {
    ensureGoogleStatus,
    fetchGoogleEvents,
    connectGoogle,
    checkGoogleConnection: pollForLink,
    disconnectGoogle,
  };
  return {
    store: store as ExternalStore<GoogleState>,
    actions,
    stopPoll,
    /** Empties the state for the next user without telling the views: the render under way shows it. */
    emptyQuietly: () => store.replaceQuietly(initialState),
    /** Drops what belonged to the previous user: its answers, its poll and its loaded status. */
    forgetUser: () => {
      generation += 1;
      statusLoaded = false;
      lastRange = null;
      running.forget();
      stopPoll();
      store.notify();
    },
  };
}

type GoogleConnection = ReturnType<typeof createGoogleConnection>;

const GoogleConnectionContext = createContext<GoogleConnection | null>(null);

export function GoogleCalendarProvider({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const userId = user?.id ?? null;
  const [connection] = useState(createGoogleConnection);

  const [resetFor, setResetFor] = useState<string | null>(userId);
  if (resetFor !== userId) {
    // Emptied during render: the emptied state shows on the same render as the sign-out.
    setResetFor(userId);
    connection.emptyQuietly();
  }
  // A layout effect runs in the same task as the render that emptied the state, so no answer can
  // slip in between.
  useLayoutEffect(() => connection.forgetUser(), [userId, connection]);
  useEffect(() => connection.stopPoll, [connection]);

  return <GoogleConnectionContext.Provider value={connection}>{children}</GoogleConnectionContext.Provider>;
}

/** The Google connection's state and operations, which the planning store hands out beside its own. */
export function useGoogleConnection(): Pick<GoogleConnection, 'store' | 'actions'> {
  const connection = useContext(GoogleConnectionContext);
  if (!connection) throw new Error('useCalendarData must be used within a CalendarDataProvider');
  return connection;
}
