// What the dialog loads when it opens, and again when the profile's day window changes while
// it is open (but never in the middle of a save, nor for the window the dialog saved itself).
// A load that lands after the dialog closed or reopened changes nothing; until one of this
// opening succeeds, the fields hold nothing the dialog may save.
import { useEffect, useState } from 'react';
import { useLatest } from '../shell/kit/useLatest';
import { routineService, type Routine } from '../account/routineService';
import type { UserProfile } from '../account/userService';
import { reasonOrFallback } from '../shell/describeError';
import { newPauseKey, type SettingsPause } from './savePauses';

export const DEFAULT_DAY_START = '07:00';
export const DEFAULT_DAY_END = '23:00';

export interface LoadedSettings {
  storedPauses: Routine[];
  pauses: SettingsPause[];
  dayStart: string;
  dayEnd: string;
}

interface Options {
  isOpen: boolean;
  saving: boolean;
  profile: UserProfile | null;
  /** The dialog has just opened: its per-opening state starts again. */
  onOpened: () => void;
  onLoaded: (settings: LoadedSettings) => void;
  onFailed: (message: string) => void;
}

interface LoadRequest {
  id: number;
}

export interface SettingsLoad {
  loading: boolean;
  /** A load of this opening has succeeded: the fields hold what the backend holds. */
  loaded: boolean;
  /** Loads again after a failure. */
  retry: () => void;
  /**
   * The dialog itself has just stored this profile's day window: its fields already show it, so
   * the profile's change brings no reload (which would drop the pauses not yet saved).
   */
  holdsWindowOf: (profile: UserProfile) => void;
}

const windowKeyOf = (profile: UserProfile | null) => `${profile?.startTime ?? ''}|${profile?.endTime ?? ''}`;

function asPause(routine: Routine): SettingsPause {
  return {
    id: routine.id,
    key: newPauseKey(),
    name: routine.name,
    startTime: routine.startTime ?? '12:00',
    endTime: routine.endTime ?? '13:00',
    daysOfWeek: [...routine.daysOfWeek],
  };
}

export function useSettingsLoad({
  isOpen,
  saving,
  profile,
  onOpened,
  onLoaded,
  onFailed,
}: Options): SettingsLoad {
  const windowKey = windowKeyOf(profile);
  const [wasOpen, setWasOpen] = useState(false);
  const [request, setRequest] = useState<LoadRequest | null>(null);
  // The profile's day window that the fields were loaded for (or saved from).
  const [fieldsWindow, setFieldsWindow] = useState(windowKey);
  const [loading, setLoading] = useState(false);
  const [loaded, setLoaded] = useState(false);
  const nextRequest = () => ({ id: (request?.id ?? 0) + 1 });

  // Decided while rendering, so no frame shows the previous opening's fields as loaded.
  if (isOpen !== wasOpen) {
    setWasOpen(isOpen);
    setLoading(isOpen);
    setLoaded(false);
    setRequest(isOpen ? nextRequest() : null);
    setFieldsWindow(windowKey);
    if (isOpen) onOpened();
  } else if (isOpen && !saving && request && fieldsWindow !== windowKey) {
    setLoading(true);
    setLoaded(false);
    setRequest(nextRequest());
    setFieldsWindow(windowKey);
  }

  const profileRef = useLatest(profile);
  const callbacks = useLatest({ onLoaded, onFailed });

  useEffect(() => {
    if (!request) return;
    let current = true;
    routineService
      .list()
      .then(
        (routines) => {
          if (!current) return;
          const blocked = routines.filter((routine) => routine.kind === 'blocked');
          const held = profileRef.current;
          callbacks.current.onLoaded({
            storedPauses: blocked,
            pauses: blocked.map(asPause),
            dayStart: held?.startTime || DEFAULT_DAY_START,
            dayEnd: held?.endTime || DEFAULT_DAY_END,
          });
          setLoaded(true);
        },
        (failure: unknown) => {
          if (current)
            callbacks.current.onFailed(reasonOrFallback(failure, 'Erro ao carregar configurações'));
        },
      )
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [callbacks, profileRef, request]);

  return {
    loading,
    loaded,
    retry: () => {
      setLoading(true);
      setRequest(nextRequest());
    },
    holdsWindowOf: (saved) => setFieldsWindow(windowKeyOf(saved)),
  };
}
