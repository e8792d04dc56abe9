// The screen's preferences, read once when the screen is created and stored on every change.
import { useCallback, useState } from 'react';
import {
  GRID_DAY_COUNT_KEY,
  LIST_DAY_COUNT_KEY,
  SIDEBAR_OPEN_KEY,
  VIEW_MODE_KEY,
  writeStored,
} from '../shell/kit/localStore';
import {
  GRID_DAY_COUNTS,
  LIST_DAY_COUNTS,
  readScreenPreferences,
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

  /** Sets the day count of the given mode only; a count the mode does not offer changes nothing. */
  const setDayCount = useCallback((mode: ViewMode, count: number) => {
    const grid = GRID_DAY_COUNTS.find((offered) => offered === count);
    const list = LIST_DAY_COUNTS.find((offered) => offered === count);
    if (mode === 'grid' && grid !== undefined) {
      setPreferences((current) => ({ ...current, gridDayCount: grid }));
      writeStored(GRID_DAY_COUNT_KEY, String(grid));
    } else if (mode === 'list' && list !== undefined) {
      setPreferences((current) => ({ ...current, listDayCount: list }));
      writeStored(LIST_DAY_COUNT_KEY, String(list));
    }
  }, []);

  return { preferences, setViewMode, setSidebarOpen, setDayCount };
}
