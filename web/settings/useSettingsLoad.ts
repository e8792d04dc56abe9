// What the dialog loads when it opens, and again when the profile's day window changes while
// it is open (but never in the middle of a save). A load that lands after the dialog closed or
// reopened changes nothing.
import { useEffect, useRef, useState } from 'react';
import { routineService, type Routine } from '../account/routineService';
import type { UserProfile } from '../account/userService';
import { failureText } from '../shell/failureText';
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
  /** The profile's day window the load is for. */
  window: string;
}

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

/** Answers whether a load is under way. */
export function useSettingsLoad({ isOpen, saving, profile, onOpened, onLoaded, onFailed }: Options): boolean {
  const windowKey = `${profile?.startTime ?? ''}|${profile?.endTime ?? ''}`;
  const [wasOpen, setWasOpen] = useState(false);
  const [request, setRequest] = useState<LoadRequest | null>(null);
  const [loading, setLoading] = useState(false);

  // Decided while rendering, so no frame shows the previous opening's fields as loaded.
  if (isOpen !== wasOpen) {
    setWasOpen(isOpen);
    setLoading(isOpen);
    setRequest(isOpen ? { id: (request?.id ?? 0) + 1, window: windowKey } : null);
    if (isOpen) onOpened();
  } else if (isOpen && !saving && request && request.window !== windowKey) {
    setLoading(true);
    setRequest({ id: request.id + 1, window: windowKey });
  }

  const profileRef = useRef(profile);
  const callbacks = useRef({ onLoaded, onFailed });
  useEffect(() => {
    profileRef.current = profile;
    callbacks.current = { onLoaded, onFailed };
  });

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
        },
        (failure: unknown) => {
          if (current) callbacks.current.onFailed(failureText(failure, 'Erro ao carregar configurações'));
        },
      )
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [request]);

  return loading;
}
