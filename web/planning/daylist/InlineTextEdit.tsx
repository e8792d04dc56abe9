// A text edited in place: it takes the focus with the caret at the end, commits on blur or Enter
// and closes without a change on Escape.
import { useRef, useState, type KeyboardEvent } from 'react';
import type { LengthLimit } from '../../shell/kit/useLengthLimit';

export interface InlineTextEditProps {
  initial: string;
  onCommit: (text: string) => void;
  onCancel: () => void;
  className: string;
  label: string;
  inputMode?: 'numeric' | 'text';
  lengthLimit?: LengthLimit;
}

export function InlineTextEdit({
  initial,
  onCommit,
  onCancel,
  className,
  label,
  inputMode,
  lengthLimit,
}: InlineTextEditProps) {
  const [text, setText] = useState(initial);
  // Escape closes before the blur that unmounting causes; the blur must then commit nothing.
  const cancelled = useRef(false);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      event.currentTarget.blur();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      cancelled.current = true;
      onCancel();
    }
  };

  return (
    <input
      aria-label={label}
      autoFocus
      {...lengthLimit}
      value={text}
      inputMode={inputMode}
      onFocus={(event) => event.currentTarget.setSelectionRange(text.length, text.length)}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={onKeyDown}
      onBlur={() => {
        if (!cancelled.current) onCommit(text);
      }}
      onClick={(event) => event.stopPropagation()}
      className={className}
    />
  );
}
