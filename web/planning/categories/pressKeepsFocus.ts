// Pressing a control of the category pieces never moves the keyboard focus, and their clicks stay
// inside, so a surrounding menu stays open and a surrounding text field keeps its caret. A text
// field of their own still takes the caret.
import type { MouseEvent } from 'react';

function isTextField(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

export const pressKeepsFocus = {
  onMouseDown(event: MouseEvent) {
    if (!isTextField(event.target)) event.preventDefault();
  },
  onClick(event: MouseEvent) {
    event.stopPropagation();
  },
};
