// The providers of a window's page, real ones, around a planning component under test: a fake
// shell holding a signed-in session, the real store answered by a `createFakeBackend`, the toasts
// and the drag state. Used by the component tests and the browser harness pages alike.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { AuthProvider, useAuth } from '../../account/AuthProvider';
import { UserProvider, useUser } from '../../account/UserProvider';
import { setShellForTests } from '../../shell/bridge';
import { createFakeShell, type FakeShell } from '../../shell/testing/fakeShell';
import { ToastProvider } from '../../shell/toast';
import { CalendarDataProvider, useCalendarData } from '../data/CalendarDataProvider';
import { TaskDragProvider } from '../drag/TaskDragProvider';
import { testProfile } from './fakeBackend';

/** A fake shell of the main window with a signed-in session, installed as the bridge. */
export function installSignedInShell(): FakeShell {
  const shell = createFakeShell();
  shell.answer('get_auth_data', {
    token: 'test-token',
    refresh_token: 'test-refresh',
    user: { id: testProfile.id, name: testProfile.name, email: testProfile.email },
  });
  shell.answer('is_task_window_open', false);
  shell.answer('open_task_window', null);
  setShellForTests(shell);
  return shell;
}

/**
 * Draws the children once the session and the profile are there, as the app's gates do, with the
 * store still empty: the children ask for its data themselves. The mark tests wait for is set once
 * the store's loads have ended.
 */
function WhenLoaded({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  const { user: profile } = useUser();
  const { ensureLoaded } = useCalendarData();
  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  const mounted = Boolean(user) && Boolean(profile);
  useEffect(() => {
    // A parent's effects run after its children's: the loads the children started are running
    // by now, and this waits for them without sending anything again.
    if (!user || !mounted) return;
    let current = true;
    void ensureLoaded().then(() => {
      if (current) setLoadedFor(user.id);
    });
    return () => {
      current = false;
    };
  }, [user, mounted, ensureLoaded]);
  const loaded = mounted && loadedFor === user?.id;
  // Once this effect has run, the children's listeners and focus are in place too, not only their
  // markup. Tests wait for the mark it sets.
  const frame = useRef<HTMLDivElement>(null);
  useEffect(() => {
    frame.current?.setAttribute('data-testid', loaded ? 'planning-ready' : 'planning-mounting');
  }, [loaded]);
  if (!mounted) return <p data-testid="planning-loading">Carregando…</p>;
  return (
    <div ref={frame} data-testid="planning-mounting">
      {children}
    </div>
  );
}

export function PlanningTestProviders({ children }: { children: ReactNode }) {
  return (
    <ToastProvider>
      <AuthProvider>
        <UserProvider>
          <CalendarDataProvider>
            <TaskDragProvider>
              <WhenLoaded>{children}</WhenLoaded>
            </TaskDragProvider>
          </CalendarDataProvider>
        </UserProvider>
      </AuthProvider>
    </ToastProvider>
  );
}
