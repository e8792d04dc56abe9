// A time of day as an HH:MM text field (24-hour on every engine). A complete time is
// handed over as it is typed; arrow keys step it by 30 minutes; leaving the field or Enter takes
// a short form ("9", "930") and then shows the draft's time again, so a refused edit does not
// linger. Escape drops the typing. The field always holds a full time, so focusing it selects the
// time: typing then replaces it instead of running into the length limit.
import { useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { normalizeTime, stepTime } from './timeText';

const STEP_MINUTES = 30;
const COMPLETE = /^\d{2}:\d{2}$/;

export interface TimeFieldProps {
  value: string;
  label: string;
  disabled?: boolean;
  autoFocus?: boolean;
  onCommit: (value: string) => void;
  className?: string;
}

const draftFieldClass =
  'w-[3.1rem] rounded-md border border-transparent bg-transparent px-1 py-0.5 text-center text-xs tabular-nums text-gray-300 hover:border-[#2a3245] focus:border-[#c9a8f5]/60 focus:outline-none disabled:opacity-60';

export function TimeField({
  value,
  label,
  disabled = false,
  autoFocus = false,
  onCommit,
  className = draftFieldClass,
}: TimeFieldProps) {
  const [text, setText] = useState(value);
  const [shown, setShown] = useState(value);
  if (shown !== value) {
    setShown(value);
    setText(value);
  }

  // Escape leaves the field through a blur that must not take the typing it drops.
  const dropping = useRef(false);
  const settle = () => {
    if (dropping.current) {
      dropping.current = false;
      return;
    }
    const time = normalizeTime(text);
    if (time && time !== value) onCommit(time);
    setText(value);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      const stepped = stepTime(
        normalizeTime(text) ?? value,
        event.key === 'ArrowUp' ? STEP_MINUTES : -STEP_MINUTES,
      );
      if (stepped) onCommit(stepped);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      settle();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      dropping.current = true;
      setText(value);
      event.currentTarget.blur();
    }
  };

  // A press on an unfocused field would put the caret where it lands and undo the selection, so
  // the first press only focuses it; later presses place the caret as usual.
  const onMouseDown = (event: MouseEvent<HTMLInputElement>) => {
    if (document.activeElement === event.currentTarget) return;
    event.preventDefault();
    event.currentTarget.focus();
  };

  return (
    <input
      type="text"
      inputMode="numeric"
      maxLength={5}
      aria-label={label}
      value={text}
      disabled={disabled}
      autoFocus={autoFocus}
      onChange={(event) => {
        setText(event.target.value);
        if (COMPLETE.test(event.target.value)) onCommit(event.target.value);
      }}
      onKeyDown={onKeyDown}
      onMouseDown={onMouseDown}
      onFocus={(event) => event.currentTarget.select()}
      onBlur={settle}
      className={className}
    />
  );
}
