import { Navigate, Route, Routes } from 'react-router-dom';
import { ScreenBoundary } from '../../shell/kit';
import { CalendarGate } from './CalendarGate';
import { GoogleCallbackPage, TaskWindowPage } from './screens';

export function AppRoutes() {
  return (
    <Routes>
      <Route
        path="/google-callback"
        element={
          <ScreenBoundary>
            <GoogleCallbackPage />
          </ScreenBoundary>
        }
      />
      <Route path="/" element={<Navigate to="/calendar" replace />} />
      <Route path="/auth" element={<Navigate to="/calendar" replace />} />
      <Route path="/calendar" element={<CalendarGate />} />
      <Route
        path="/task-window"
        element={
          <ScreenBoundary compact>
            <TaskWindowPage />
          </ScreenBoundary>
        }
      />
    </Routes>
  );
}
