import { useEffect } from 'react';
import { useLocation } from 'react-router-dom';
import { DragStrip } from './DragStrip';
import { ScreenBoundary } from '../shell/kit';
import { audioService } from '../shell/notifications';
import { AppRoutes } from './routes/AppRoutes';
import { OnboardingGate } from './routes/OnboardingGate';
import { UpdateBanner } from './routes/screens';
import { guardSelectAll } from './selectAllGuard';
import { useSessionNotKeptNotice } from './useSessionNotKeptNotice';
import { useStorageRefusedNotice } from './useStorageRefusedNotice';

const PRIMING_EVENTS = ['pointerdown', 'keydown'] as const;

// Web audio stays suspended until a user gesture; the first one resumes it for the sound cues.
function usePrimeAudioOnFirstGesture() {
  useEffect(() => {
    const prime = () => {
      stop();
      audioService.prime();
    };
    const stop = () => {
      for (const name of PRIMING_EVENTS) window.removeEventListener(name, prime, true);
    };
    for (const name of PRIMING_EVENTS) window.addEventListener(name, prime, true);
    return stop;
  }, []);
}

function useGuardSelectAll() {
  useEffect(() => {
    window.addEventListener('keydown', guardSelectAll);
    return () => window.removeEventListener('keydown', guardSelectAll);
  }, []);
}

function MainWindowNotices() {
  useStorageRefusedNotice();
  useSessionNotKeptNotice();
  return null;
}

export function App() {
  const isFocusWindow = useLocation().pathname === '/task-window';
  usePrimeAudioOnFirstGesture();
  useGuardSelectAll();

  return (
    <div className={isFocusWindow ? 'App' : 'App bg-gray-900 min-h-screen relative'}>
      {!isFocusWindow && <DragStrip />}
      <AppRoutes />
      {!isFocusWindow && (
        <>
          <ScreenBoundary>
            <OnboardingGate />
          </ScreenBoundary>
          <ScreenBoundary compact>
            <UpdateBanner />
          </ScreenBoundary>
          <MainWindowNotices />
        </>
      )}
    </div>
  );
}
