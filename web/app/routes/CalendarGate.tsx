import { useAuth } from '../../account/AuthProvider';
import { useUser } from '../../account/UserProvider';
import { useCalendarActions } from '../../planning/data/CalendarDataProvider';
import { ScreenBoundary } from '../../shell/kit';
import { ProfileUnavailable } from './ProfileUnavailable';
import { CalendarPage } from './screens';

/** The main screen, once the user is signed in and has finished the onboarding. */
export function CalendarGate() {
  const { isAuthenticated, isLoading: authLoading } = useAuth();
  const { user: profile, profileUnavailable } = useUser();
  const { refetchTasks, refetchSchedulesWithoutTasks, refetchCategories } = useCalendarActions();
  // Drawing the screen again with the same data would fail the same way: reload it first.
  const reload = () => {
    void refetchTasks();
    void refetchSchedulesWithoutTasks();
    void refetchCategories();
  };

  if (authLoading) {
    return (
      <div className="min-h-screen bg-gray-900 flex items-center justify-center">
        <div role="status" className="animate-spin rounded-full h-10 w-10 border-b-2 border-primary-500" />
      </div>
    );
  }
  if (isAuthenticated && profileUnavailable) return <ProfileUnavailable />;
  // A profile reload (after every token renewal) keeps the profile it had, so the screen stays
  // mounted through it instead of blanking and losing its state.
  if (!isAuthenticated || !profile?.onboardingCompletedAt) {
    return <div className="min-h-screen bg-gray-900" />;
  }
  return (
    <ScreenBoundary onRetry={reload}>
      <CalendarPage />
    </ScreenBoundary>
  );
}
