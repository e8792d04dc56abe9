import { useLayoutEffect, useRef, useState } from 'react';
import { opensUpward } from './placement';
import { usePressOutside } from './usePressOutside';

type Part = 'hour' | 'minute';
export type ListPlacement = 'above' | 'below';

interface TimePickerProps {
  value: string;
  onChange: (value: string) => void;
  className?: string;
  itemClassName?: string;
}

const HOURS = Array.from({ length: 24 }, (_, h) => String(h).padStart(2, '0'));
const MINUTES = ['00', '15', '30', '45'];
const LIST_HEIGHT_PX: Record<Part, number> = { hour: 208, minute: 170 };

/** Opens a list upwards only when it does not fit below and there is more room above. */
export function chooseListPlacement(button: DOMRect, windowHeight: number, needed: number): ListPlacement {
  return opensUpward(windowHeight - button.bottom, button.top, needed) ? 'above' : 'below';
}

function splitTime(value: string): [string, string] {
  const [hour, minute] = (value || '09:00').split(':');
  return [hour || '09', minute || '00'];
}

export function TimePicker({ value, onChange, className = '', itemClassName = 'text-sm' }: TimePickerProps) {
  const [hour, minute] = splitTime(value);
  const [open, setOpen] = useState<Part | null>(null);
  const [placement, setPlacement] = useState<ListPlacement>('below');
  const rootRef = useRef<HTMLDivElement>(null);
  const hourButtonRef = useRef<HTMLButtonElement>(null);
  const minuteButtonRef = useRef<HTMLButtonElement>(null);
  const hourListRef = useRef<HTMLDivElement>(null);
  const currentHourRef = useRef<HTMLButtonElement>(null);

  const toggle = (part: Part) => {
    if (open === part) {
      setOpen(null);
      return;
    }
    const button = (part === 'hour' ? hourButtonRef : minuteButtonRef).current;
    if (button) {
      setPlacement(
        chooseListPlacement(button.getBoundingClientRect(), window.innerHeight, LIST_HEIGHT_PX[part]),
      );
    }
    setOpen(part);
  };

  const choose = (part: Part, entry: string) => {
    onChange(part === 'hour' ? `${entry}:${minute}` : `${hour}:${entry}`);
    setOpen(null);
  };

  // Escape closes the list and nothing around it (the dialog it sits in stays open).
  usePressOutside(open !== null, rootRef, () => setOpen(null), { event: 'pointerdown' });

  // Bring the current hour to the middle of the list as it opens.
  useLayoutEffect(() => {
    const list = hourListRef.current;
    const item = currentHourRef.current;
    if (open !== 'hour' || !list || !item) return;
    list.scrollTop = item.offsetTop - list.clientHeight / 2 + item.clientHeight / 2;
  }, [open]);

  const listPosition = placement === 'above' ? 'bottom-full mb-2' : 'top-full mt-2';
  const listClass = `absolute left-1/2 -translate-x-1/2 z-50 ${listPosition} bg-gray-900 border border-gray-700/60 rounded-lg shadow-xl p-1`;
  const entryClass = (selected: boolean) =>
    `block w-full px-3 py-1 rounded-md tabular-nums text-center transition-colors ${itemClassName} ${
      selected ? 'bg-primary-500/20 text-primary-100' : 'text-gray-300 hover:bg-gray-800'
    }`;
  const partButtonClass =
    'px-1.5 py-0.5 rounded-md tabular-nums text-gray-100 hover:bg-gray-800 transition-colors';

  return (
    <div ref={rootRef} className={`relative inline-flex items-center tabular-nums ${className}`}>
      <span className="relative">
        <button
          ref={hourButtonRef}
          type="button"
          aria-haspopup="listbox"
          aria-expanded={open === 'hour'}
          className={partButtonClass}
          onClick={() => toggle('hour')}
        >
          {hour}
        </button>
        {open === 'hour' && (
          <div
            ref={hourListRef}
            role="listbox"
            aria-label="Hora"
            className={`${listClass} velunta-time-scroll max-h-48 overflow-y-auto`}
          >
            {HOURS.map((entry) => (
              <button
                key={entry}
                ref={entry === hour ? currentHourRef : undefined}
                type="button"
                role="option"
                aria-selected={entry === hour}
                className={entryClass(entry === hour)}
                onClick={() => choose('hour', entry)}
              >
                {entry}
              </button>
            ))}
          </div>
        )}
      </span>
      <span className="text-gray-500">:</span>
      <span className="relative">
        <button
          ref={minuteButtonRef}
          type="button"
          aria-haspopup="listbox"
          aria-expanded={open === 'minute'}
          className={partButtonClass}
          onClick={() => toggle('minute')}
        >
          {minute}
        </button>
        {open === 'minute' && (
          <div role="listbox" aria-label="Minuto" className={listClass}>
            {MINUTES.map((entry) => (
              <button
                key={entry}
                type="button"
                role="option"
                aria-selected={entry === minute}
                className={entryClass(entry === minute)}
                onClick={() => choose('minute', entry)}
              >
                :{entry}
              </button>
            ))}
          </div>
        )}
      </span>
    </div>
  );
}
