// Closes a popup when the user presses anywhere outside the element that holds it, or on Escape
// when it is the innermost thing open.
import { useEffect, type RefObject } from 'react';
import { useEscapeToClose } from '../shell/kit';

export function useDismissOnOutsidePress(
  open: boolean,
  container: RefObject<HTMLElement | null>,
  dismiss: () => void,
): void {
  useEscapeToClose(open, dismiss);
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (container.current && !container.current.contains(event.target as Node)) dismiss();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open, container, dismiss]);
}
