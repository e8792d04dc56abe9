import { Navigate, Route, Routes } from 'react-router-dom';
import { CalendarGate } from './CalendarGate';
import { GoogleCallbackPage, TaskWindowPage } from './screens';

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/google-callback" element={<GoogleCallbackPage />} />
      <Route path="/" element={<Navigate to="/calendar" replace />} />
      <Route path="/auth" element={<Navigate to="/calendar" replace />} />
      <Route path="/calendar" element={<CalendarGate />} />
      <Route path="/task-window" element={<TaskWindowPage />} />
    </Routes>
  );
}
