// Who is signed in in this window. Keeps the backend client's token in step with the native
// session, and re-reads that session whenever any window says it changed.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { eventService } from '../shell/events';
import { setAccessToken } from './apiClient';
import { authApi, type LoginResponse } from './authApi';
import { authStore, type SessionUser } from './authStore';

export interface AuthContextValue {
  user: SessionUser | null;
  isAuthenticated: boolean;
  isLoading: boolean;
  login: (email: string, password: string) => Promise<void>;
  register: (name: string, email: string, password: string, bio?: string | null) => Promise<void>;
  loginWithGoogle: () => Promise<void>;
  logout: () => Promise<void>;
}

const AuthContext = createContext<AuthContextValue | null>(null);

interface AuthProviderProps {
  children: ReactNode;
  /** Runs first when signing out: the rooms above hand in their part (the focus window's). */
  beforeSignOut?: () => Promise<void>;
  /**
   * Runs last when signing out: replaces the page with a fresh one, which starts signed out and
   * holds nothing of the user who left. When it fails, the page stays, signed out.
   */
  renewPageAfterSignOut?: () => Promise<void>;
}

export function AuthProvider({ children, beforeSignOut, renewPageAfterSignOut }: AuthProviderProps) {
  const [user, setUser] = useState<SessionUser | null>(null);
  const [isLoading, setIsLoading] = useState(true);

  const readSession = useCallback(
    () =>
      authStore.getAuthData().then((record) => {
        setAccessToken(record?.token ?? null);
        setUser(record ? { ...record.user } : null);
      }),
    [],
  );

  useEffect(() => {
    let mounted = true;
    void readSession().then(() => {
      if (mounted) setIsLoading(false);
    });
    const subscription = eventService.listenForAuthTokenChanged(() => void readSession());
    return () => {
      mounted = false;
      subscription.then((unsubscribe) => unsubscribe()).catch(() => {});
    };
  }, [readSession]);

  const signedIn = useCallback((answer: LoginResponse) => {
    setAccessToken(answer.access_token);
    setUser(answer.user);
    void eventService.emitAuthTokenChanged();
  }, []);

  const login = useCallback(
    async (email: string, password: string) => signedIn(await authApi.login({ email, password })),
    [signedIn],
  );

  const register = useCallback(
    async (name: string, email: string, password: string, bio?: string | null) => {
      await authApi.register({ name, email, password, ...(bio === undefined ? {} : { bio }) });
      signedIn(await authApi.login({ email, password }));
    },
    [signedIn],
  );

  const loginWithGoogle = useCallback(async () => signedIn(await authApi.loginWithGoogle()), [signedIn]);

  const logout = useCallback(async () => {
    await beforeSignOut?.();
    await authApi.logout();
    setUser(null);
    setAccessToken(null);
    if (!renewPageAfterSignOut) {
      void eventService.emitAuthTokenChanged();
      return;
    }
    // Until the fresh page takes over, this one shows what a start shows, so the screen goes
    // from the planner to the welcome once, not twice. The other windows hear of the sign-out
    // first: once renewal is asked for, this page is no longer heard.
    setIsLoading(true);
    await eventService.emitAuthTokenChanged();
    try {
      await renewPageAfterSignOut();
    } catch (error) {
      console.warn('The page could not be started afresh after signing out:', error);
      setIsLoading(false);
    }
  }, [beforeSignOut, renewPageAfterSignOut]);

  const value = useMemo<AuthContextValue>(
    () => ({
      user,
      isAuthenticated: user !== null,
      isLoading,
      login,
      register,
      loginWithGoogle,
      logout,
    }),
    [user, isLoading, login, register, loginWithGoogle, logout],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error('useAuth must be used within an AuthProvider');
  return value;
}
