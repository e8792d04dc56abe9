// The signed-in user's full profile, loaded from the backend whenever the session user changes.
import {
  createContext,
  useCallback,
  useContext,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import { defaultEventTypes, type EventType } from '../shell/kit';
import { failureText } from '../shell/failureText';
import { useAuth } from './AuthProvider';
import type { SessionUser } from './authStore';
import { userService, type UserProfile } from './userService';

export interface UserContextValue {
  user: UserProfile | null;
  isLoading: boolean;
  error: string | null;
  eventTypes: readonly EventType[];
  refreshUser: () => Promise<void>;
  setUser: (profile: UserProfile) => void;
}

const UserContext = createContext<UserContextValue | null>(null);

export function UserProvider({ children }: { children: ReactNode }) {
  const { user: authUser, isLoading: authLoading } = useAuth();
  const [profile, setProfile] = useState<UserProfile | null>(null);
  const [loading, setLoading] = useState(authUser !== null);
  const [error, setError] = useState<string | null>(null);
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
      setLoading(false);
    }
  }

  const load = useCallback((forUser: SessionUser) => {
    const thisLoad = ++latestLoad.current;
    const isLatest = () => thisLoad === latestLoad.current;
    return userService.getUserById(forUser.id).then(
      (loaded) => {
        if (!isLatest()) return;
        setProfile(loaded);
        setLoading(false);
      },
      (failure: unknown) => {
        if (!isLatest()) return;
        setError(failureText(failure, 'Erro ao carregar usuário'));
        setLoading(false);
      },
    );
  }, []);

  // A layout effect, so that a sign-out retires the pending load before any answer can land.
  useLayoutEffect(() => {
    if (authUser) void load(authUser);
    else latestLoad.current++;
  }, [authUser, load]);

  const refreshUser = useCallback(async () => {
    if (!authUser) {
      latestLoad.current++;
      setProfile(null);
      setLoading(false);
      return;
    }
    setLoading(true);
    setError(null);
    await load(authUser);
  }, [authUser, load]);

  // A profile handed over by the page is newer than any answer still on its way.
  const setUser = useCallback((next: UserProfile) => {
    latestLoad.current++;
    setProfile(next);
    setLoading(false);
  }, []);

  const value = useMemo<UserContextValue>(
    () => ({
      user: profile,
      isLoading: authLoading || loading,
      error,
      eventTypes: defaultEventTypes,
      refreshUser,
      setUser,
    }),
    [profile, authLoading, loading, error, refreshUser, setUser],
  );

  return <UserContext.Provider value={value}>{children}</UserContext.Provider>;
}

export function useUser(): UserContextValue {
  const value = useContext(UserContext);
  if (!value) throw new Error('useUser must be used within a UserProvider');
  return value;
}
