// The signed-in user's full profile, loaded from the backend whenever the session user changes.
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
import { defaultEventTypes, type EventType } from '../shell/kit';
import { failureText } from '../shell/describeError';
import { useAuth } from './AuthProvider';
import type { SessionUser } from './authStore';
import { ProfileNotFoundError, userService, type UserProfile } from './userService';

export interface UserContextValue {
  user: UserProfile | null;
  isLoading: boolean;
  error: string | null;
  /** Signed in, but no profile could be loaded yet: the planner cannot reach the server. */
  profileUnavailable: boolean;
  /** No profile held, and the backend's last answer was that it knows no such user. */
  profileMissing: boolean;
  eventTypes: readonly EventType[];
  refreshUser: () => Promise<void>;
  setUser: (profile: UserProfile) => void;
}

const UserContext = createContext<UserContextValue | null>(null);

/**
 * Waits before the next automatic load while no profile could be loaded: the planner may start
 * before the network is up, and must reach the main screen by itself once the backend answers.
 */
export const PROFILE_RETRY_DELAYS_MS = [1_000, 2_000, 4_000, 8_000, 15_000] as const;

function retryDelay(failures: number): number {
  const last = PROFILE_RETRY_DELAYS_MS.length - 1;
  return PROFILE_RETRY_DELAYS_MS[Math.min(Math.max(failures - 1, 0), last)] ?? 15_000;
}

export function UserProvider({ children }: { children: ReactNode }) {
  const { user: authUser, isLoading: authLoading } = useAuth();
  const [profile, setProfile] = useState<UserProfile | null>(null);
  const [loading, setLoading] = useState(authUser !== null);
  const [error, setError] = useState<string | null>(null);
  // Failed loads in a row while no profile is held; each one schedules the next attempt.
  const [failures, setFailures] = useState(0);
  // The last failed load was the backend's "no such user", which waiting does not mend.
  const [notFound, setNotFound] = useState(false);
  const heldProfile = useRef<UserProfile | null>(null);
  const installProfile = useCallback((next: UserProfile | null) => {
    heldProfile.current = next;
    setProfile(next);
    setFailures(0);
    setNotFound(false);
  }, []);
  // Only the latest load may install its answer: one that ends after a sign-out, or after a
  // newer load for another user, would otherwise bring back a stale profile.
  const latestLoad = useRef(0);

  // Every session read yields a new user object, and each one starts a load: the state for it is
  // set during render so that no render shows the old user's state as settled.
  const [stateFor, setStateFor] = useState<SessionUser | null>(authUser);
  if (stateFor !== authUser) {
    setStateFor(authUser);
    if (authUser) {
      setLoading(true);
      setError(null);
    } else {
      setProfile(null);
      setFailures(0);
      setNotFound(false);
      setLoading(false);
    }
  }

  const load = useCallback(
    (forUser: SessionUser) => {
      const thisLoad = ++latestLoad.current;
      const isLatest = () => thisLoad === latestLoad.current;
      return userService.getUserById(forUser.id).then(
        (loaded) => {
          if (!isLatest()) return;
          installProfile(loaded);
          setLoading(false);
        },
        (failure: unknown) => {
          if (!isLatest()) return;
          setError(failureText(failure, 'Erro ao carregar usuário'));
          setNotFound(failure instanceof ProfileNotFoundError);
          if (!heldProfile.current) setFailures((count) => count + 1);
          setLoading(false);
        },
      );
    },
    [installProfile],
  );

  // A layout effect, so that a sign-out retires the pending load before any answer can land.
  useLayoutEffect(() => {
    if (authUser) {
      void load(authUser);
    } else {
      latestLoad.current++;
      heldProfile.current = null;
    }
  }, [authUser, load]);

  // Without a profile the window has nothing to show, so it keeps trying by itself, further
  // apart each time. A held profile stays in place through failed reloads and needs no retry, and
  // a backend that knows no such user is not asked again by itself.
  useEffect(() => {
    if (!authUser || failures === 0 || notFound) return;
    const timer = setTimeout(() => {
      setLoading(true);
      setError(null);
      void load(authUser);
    }, retryDelay(failures));
    return () => clearTimeout(timer);
  }, [authUser, failures, notFound, load]);

  const refreshUser = useCallback(async () => {
    if (!authUser) {
      latestLoad.current++;
      installProfile(null);
      setLoading(false);
      return;
    }
    setLoading(true);
    setError(null);
    await load(authUser);
  }, [authUser, load, installProfile]);

  // A profile handed over by the page is newer than any answer still on its way.
  const setUser = useCallback(
    (next: UserProfile) => {
      latestLoad.current++;
      installProfile(next);
      setLoading(false);
    },
    [installProfile],
  );

  const profileUnavailable = authUser !== null && profile === null && failures > 0;
  const value = useMemo<UserContextValue>(
    () => ({
      user: profile,
      isLoading: authLoading || loading,
      error,
      profileUnavailable,
      profileMissing: profileUnavailable && notFound,
      eventTypes: defaultEventTypes,
      refreshUser,
      setUser,
    }),
    [profile, authLoading, loading, error, profileUnavailable, notFound, refreshUser, setUser],
  );

  return <UserContext.Provider value={value}>{children}</UserContext.Provider>;
}

export function useUser(): UserContextValue {
  const value = useContext(UserContext);
  if (!value) throw new Error('useUser must be used within a UserProvider');
  return value;
}
