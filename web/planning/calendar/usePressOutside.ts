import { useEffect, type RefObject } from 'react';
import { useEscapeToClose } from '../../shell/kit/useEscapeToClose';
import { useLatest } from '../../shell/kit/useLatest';

/**
 * Calls `onOutside` when the pointer is pressed outside `area`, while `active`, and on Escape when
 * nothing inside it is open.
 */
export function usePressOutside(active: boolean, area: RefObject<HTMLElement | null>, onOutside: () => void) {
  const latest = useLatest(onOutside);
  useEscapeToClose(active, onOutside);
  useEffect(() => {
    if (!active) return undefined;
    const onPress = (press: MouseEvent) => {
      if (!area.current?.contains(press.target as Node)) latest.current();
    };
    document.addEventListener('mousedown', onPress, true);
    return () => document.removeEventListener('mousedown', onPress, true);
  }, [active, area, latest]);
}
