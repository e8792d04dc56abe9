// Escape closes the innermost open list, menu, popover or dialog of the page, and nothing around
// it. Each one joins a stack while it is open; one opened inside another joins after it, so the
// last one in the stack is the innermost. A control that takes Escape itself (a field dropping
// its typing) marks the key as handled, and then nothing closes.
import { useEffect } from 'react';
import { useLatest } from './useLatest';

const open: { current: () => void }[] = [];

// Heard on the way up, after the page's own key handlers have had the key.
function onKeyDown(event: KeyboardEvent) {
  const innermost = open.at(-1);
  if (event.key !== 'Escape' || event.defaultPrevented || !innermost) return;
  event.preventDefault();
  innermost.current();
}

export function useEscapeToClose(isOpen: boolean, close: () => void): void {
  const latest = useLatest(close);
  useEffect(() => {
    if (!isOpen) return undefined;
    if (open.length === 0) document.addEventListener('keydown', onKeyDown);
    open.push(latest);
    return () => {
      const at = open.lastIndexOf(latest);
      if (at >= 0) open.splice(at, 1);
      if (open.length === 0) document.removeEventListener('keydown', onKeyDown);
    };
  }, [isOpen, latest]);
}
