// A press anywhere outside an open popup closes it, and so does Escape when the popup is the
// innermost thing open. The popup says what counts as inside: its element, or a test of the
// pressed target (for a popup made of several elements).
import { useEffect, type RefObject } from 'react';
import { useEscapeToClose } from './useEscapeToClose';
import { useLatest } from './useLatest';

export type PressInside = RefObject<HTMLElement | null> | ((target: EventTarget | null) => boolean);

export interface PressOutsideOptions {
  /** The press listened to. */
  event?: 'mousedown' | 'pointerdown';
  /** Heard in the capture phase, so a press that a control stops still closes; else on the way up. */
  capture?: boolean;
  /** Listening starts a tick after opening, so the press that opened the popup does not close it. */
  afterOpeningPress?: boolean;
  /** Escape closes it too. */
  escape?: boolean;
}

function isInside(inside: PressInside, target: EventTarget | null): boolean {
  if (typeof inside === 'function') return inside(target);
  return Boolean(inside.current && target instanceof Node && inside.current.contains(target));
}

export function usePressOutside(
  active: boolean,
  inside: PressInside,
  onOutside: () => void,
  { event = 'mousedown', capture = true, afterOpeningPress = false, escape = true }: PressOutsideOptions = {},
): void {
  const latest = useLatest({ inside, onOutside });
  useEscapeToClose(active && escape, onOutside);
  useEffect(() => {
    if (!active) return undefined;
    const onPress = (press: Event) => {
      if (!isInside(latest.current.inside, press.target)) latest.current.onOutside();
    };
    const listen = () => document.addEventListener(event, onPress, capture);
    const timer = afterOpeningPress ? setTimeout(listen, 0) : null;
    if (timer === null) listen();
    return () => {
      if (timer !== null) clearTimeout(timer);
      document.removeEventListener(event, onPress, capture);
    };
  }, [active, event, capture, afterOpeningPress, latest]);
}
