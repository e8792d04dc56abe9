// The button with the number of days shown, and its small menu of the counts of the mode.
import { useCallback, useRef, useState } from 'react';
import { ChevronDownIcon, dropdownItemClass, dropdownPanelClass } from '../shell/kit';
import { dayCountLabel } from './visiblePeriod';
import { usePressOutside } from '../shell/kit/usePressOutside';

interface DayCountMenuProps {
  dayCount: number;
  choices: readonly number[];
  onChoose: (count: number) => void;
}

export function DayCountMenu({ dayCount, choices, onChoose }: DayCountMenuProps) {
  const [open, setOpen] = useState(false);
  const container = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  usePressOutside(open, container, close, { capture: false });

  return (
    <div ref={container} className="relative">
      <button
        type="button"
        title="Número de dias exibidos"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
        className="flex items-center gap-1 h-8 px-3 rounded-full border border-gray-700/60 bg-gray-800/50 text-xs text-gray-200 hover:bg-gray-800 whitespace-nowrap"
      >
        {dayCountLabel(dayCount)}
        <ChevronDownIcon className="h-3 w-3 text-gray-400" />
      </button>
      {open && (
        <div role="menu" className={`${dropdownPanelClass} right-0 top-full mt-1 w-24`}>
          {choices.map((count) => (
            <button
              key={count}
              type="button"
              role="menuitemradio"
              aria-checked={count === dayCount}
              onClick={() => {
                onChoose(count);
                setOpen(false);
              }}
              className={`${dropdownItemClass} ${count === dayCount ? 'bg-gray-800 text-white' : ''}`}
            >
              {dayCountLabel(count)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
