// Closes a popup when the user presses anywhere outside the element that holds it.
import { useEffect, type RefObject } from 'react';

export function useDismissOnOutsidePress(
  open: boolean,
  container: RefObject<HTMLElement | null>,
  dismiss: () => void,
): void {
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (container.current && !container.current.contains(event.target as Node)) dismiss();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open, container, dismiss]);
}
