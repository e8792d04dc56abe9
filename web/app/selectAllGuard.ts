// Ctrl+A (Cmd+A) selects the text of the field it is typed in; anywhere else it would select the
// whole interface, which is not a document, so there it does nothing.

// Inputs that hold no text of their own to select.
const TEXTLESS_INPUTS = new Set([
  'button',
  'checkbox',
  'color',
  'file',
  'image',
  'radio',
  'range',
  'reset',
  'submit',
]);

function takesText(target: EventTarget | null): boolean {
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return !TEXTLESS_INPUTS.has(target.type);
  return target instanceof HTMLElement && target.isContentEditable;
}

export function isSelectAll(event: KeyboardEvent): boolean {
  return (
    (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'a'
  );
}

/** A keydown listener: keeps Ctrl+A from selecting the interface outside text fields. */
export function guardSelectAll(event: KeyboardEvent): void {
  if (isSelectAll(event) && !takesText(event.target)) event.preventDefault();
}
