// A draft's start or end as an HH:MM field. What the user types is kept while it is incomplete;
// a complete time is handed over at once, and leaving the field shows the draft's time again
// (an edit the rules refused does not linger).
import { useState } from 'react';

const COMPLETE = /^\d{2}:\d{2}$/;

export interface DraftTimeFieldProps {
  value: string;
  label: string;
  disabled: boolean;
  onCommit: (value: string) => void;
}

export function DraftTimeField({ value, label, disabled, onCommit }: DraftTimeFieldProps) {
  const [text, setText] = useState(value);
  const [shown, setShown] = useState(value);
  if (shown !== value) {
    setShown(value);
    setText(value);
  }
  return (
    <input
      type="time"
      step={1800}
      aria-label={label}
      value={text}
      disabled={disabled}
      onChange={(event) => {
        setText(event.target.value);
        if (COMPLETE.test(event.target.value)) onCommit(event.target.value);
      }}
      onBlur={() => setText(value)}
      className="w-[4.6rem] rounded-md border border-transparent bg-transparent px-1 py-0.5 text-xs text-gray-300 hover:border-[#2a3245] focus:border-[#c9a8f5]/60 focus:outline-none disabled:opacity-60 [color-scheme:dark]"
    />
  );
}
