// Keeps the focus window as tall as the card it shows: measured on the first frame and on every
// size change, sent only when it moved by 2 px or more.
import { useEffect, useRef, type RefObject } from 'react';
import { taskWindowService } from '../taskWindowService';

export const TASK_WINDOW_WIDTH = 260;
const HEIGHT_THRESHOLD_PX = 2;

/** The height to send for a measured card, or null when the last one sent still fits. */
export function heightToSend(measured: number, lastSent: number): number | null {
  const height = Math.ceil(measured);
  return Math.abs(height - lastSent) < HEIGHT_THRESHOLD_PX ? null : height;
}

/** `lastSent` is shared by the page's views, so switching views compares with the real window. */
export function useFitWindowToCard(lastSent: RefObject<number>): RefObject<HTMLDivElement | null> {
  const card = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    const element = card.current;
    if (!element) return;
    const fit = () => {
      const height = heightToSend(element.getBoundingClientRect().height, lastSent.current);
      if (height === null) return;
      lastSent.current = height;
      void taskWindowService.resizeTaskWindow(TASK_WINDOW_WIDTH, height);
    };
    const frame = requestAnimationFrame(fit);
    const observer = new ResizeObserver(fit);
    observer.observe(element);
    return () => {
      cancelAnimationFrame(frame);
      observer.disconnect();
    };
  }, [lastSent]);

  return card;
}
