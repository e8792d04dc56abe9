// A text field that holds no more than the backend accepts: typing stops at the limit, and a
// paste that would go past it keeps what fits and says why, instead of a refusal later that
// takes the text with it.
import { useCallback, type ClipboardEvent } from 'react';
import { useToast } from '../toast';

export interface LengthLimit {
  maxLength: number;
  onPaste: (event: ClipboardEvent<HTMLInputElement>) => void;
}

export function useLengthLimit(maxLength: number, message: string): LengthLimit {
  const { showError } = useToast();
  const onPaste = useCallback(
    (event: ClipboardEvent<HTMLInputElement>) => {
      const field = event.currentTarget;
      const replaced = (field.selectionEnd ?? 0) - (field.selectionStart ?? 0);
      const pasted = event.clipboardData.getData('text/plain');
      if (field.value.length - replaced + pasted.length > maxLength) showError(message);
    },
    [maxLength, message, showError],
  );
  return { maxLength, onPaste };
}
