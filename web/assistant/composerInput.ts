// What the assistant's two text boxes share: Enter sends, Ctrl, Meta or Shift with Enter breaks
// the line at the caret, and the box grows with its text up to a height, then scrolls.
import { useLayoutEffect, useRef, type KeyboardEvent, type RefObject } from 'react';

export function handleComposerKey(
  event: KeyboardEvent<HTMLTextAreaElement>,
  onSend: () => void,
  onTextChange: (text: string) => void,
): void {
  if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
  event.preventDefault();
  if (!(event.ctrlKey || event.metaKey || event.shiftKey)) {
    onSend();
    return;
  }
  const box = event.currentTarget;
  const caret = box.selectionStart + 1;
  onTextChange(`${box.value.slice(0, box.selectionStart)}\n${box.value.slice(box.selectionEnd)}`);
  // After React has written the new value, which moves the caret to the end.
  requestAnimationFrame(() => box.setSelectionRange(caret, caret));
}

/**
 * A ref for a text box that sizes it to its text between the two heights (px); beyond the larger
 * it scrolls.
 */
export function useGrowingBox(
  text: string,
  minHeight: number,
  maxHeight: number,
): RefObject<HTMLTextAreaElement | null> {
  const box = useRef<HTMLTextAreaElement>(null);
  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    element.style.height = 'auto';
    const height = Math.min(maxHeight, Math.max(minHeight, element.scrollHeight));
    element.style.height = `${height}px`;
    element.style.overflowY = element.scrollHeight > maxHeight ? 'auto' : 'hidden';
  }, [text, minHeight, maxHeight]);
  return box;
}

/** Keeps text the user would otherwise lose: into an empty box, or on a new line after its text. */
export function keepInBox(current: string, text: string): string {
  if (!text.trim()) return current;
  return current.trim() ? `${current}\n${text}` : text;
}
