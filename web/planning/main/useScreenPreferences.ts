// The screen's preferences, read once when the screen is created and stored on every change.
import { useCallback, useState } from 'react';
import {
  GRID_DAY_COUNT_KEY,
  LIST_DAY_COUNT_KEY,
  SIDEBAR_OPEN_KEY,
  VIEW_MODE_KEY,
  readScreenPreferences,
  writeStored,
  type ScreenPreferences,
  type ViewMode,
} from './screenPreferences';

export function useScreenPreferences() {
  const [preferences, setPreferences] = useState<ScreenPreferences>(readScreenPreferences);

  const setViewMode = useCallback((viewMode: ViewMode) => {
    setPreferences((current) => ({ ...current, viewMode }));
    writeStored(VIEW_MODE_KEY, viewMode);
  }, []);

  const setSidebarOpen = useCallback((sidebarOpen: boolean) => {
    setPreferences((current) => ({ ...current, sidebarOpen }));
    writeStored(SIDEBAR_OPEN_KEY, String(sidebarOpen));
  }, []);

  /** Sets the day count of the given mode only. */
  const setDayCount = useCallback((mode: ViewMode, count: number) => {
    setPreferences((current) =>
      mode === 'grid' ? { ...current, gridDayCount: count } : { ...current, listDayCount: count },
    );
    writeStored(mode === 'grid' ? GRID_DAY_COUNT_KEY : LIST_DAY_COUNT_KEY, String(count));
  }, []);

  return { preferences, setViewMode, setSidebarOpen, setDayCount };
}
