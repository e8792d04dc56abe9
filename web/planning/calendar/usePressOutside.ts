import { useEffect, type RefObject } from 'react';
import { useLatest } from '../../shell/kit/useLatest';

/** Calls `onOutside` when the pointer is pressed outside `area`, while `active`. */
export function usePressOutside(active: boolean, area: RefObject<HTMLElement | null>, onOutside: () => void) {
  const latest = useLatest(onOutside);
  useEffect(() => {
    if (!active) return undefined;
    const onPress = (press: MouseEvent) => {
      if (!area.current?.contains(press.target as Node)) latest.current();
    };
    document.addEventListener('mousedown', onPress, true);
    return () => document.removeEventListener('mousedown', onPress, true);
  }, [active, area, latest]);
}
