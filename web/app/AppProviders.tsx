import { BrowserRouter } from 'react-router-dom';
import { bridge } from '../shell/bridge';
import { AuthProvider } from '../account/AuthProvider';
import { UserProvider } from '../account/UserProvider';
import { CalendarDataProvider } from '../planning/data/CalendarDataProvider';
import { TaskDragProvider } from '../planning/drag/TaskDragProvider';
import { closeFocusWindowForSignOut } from '../planning/focus/closeFocusWindowForSignOut';
import { App } from './App';
import { ToastProvider } from '../shell/toast';

/** Everything one window's page runs inside, outermost first. */
export function AppProviders() {
  return (
    <ToastProvider>
      <AuthProvider beforeSignOut={closeFocusWindowForSignOut} renewPageAfterSignOut={bridge.renewPage}>
        <UserProvider>
          <CalendarDataProvider>
            <TaskDragProvider>
              <BrowserRouter>
                <App />
              </BrowserRouter>
            </TaskDragProvider>
          </CalendarDataProvider>
        </UserProvider>
      </AuthProvider>
    </ToastProvider>
  );
}
