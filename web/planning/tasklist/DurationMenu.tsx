// "5 min" (a quick task) and the standard lengths; the current choice is highlighted.
import type { RefObject } from 'react';
import type { TaskType } from '../data/records';
import { durationEntries, formatDuration, isCurrentDuration } from './duration';
import { FloatingMenu } from './FloatingMenu';

interface DurationMenuProps {
  anchor: RefObject<HTMLElement | null>;
  align: 'left' | 'right';
  prefer?: 'below' | 'above';
  /** "quick", or the minutes of a standard task. */
  current: 'quick' | number;
  onChoose: (minutes: number, type: TaskType) => void;
}

export function DurationMenu({ anchor, align, prefer, current, onChoose }: DurationMenuProps) {
  return (
    <FloatingMenu anchor={anchor} menuClass="estimate-dropdown" align={align} prefer={prefer} minWidth={100}>
      {durationEntries.map((entry) => {
        const { minutes, type } = entry;
        const chosen = isCurrentDuration(entry, current);
        return (
          <button
            key={`${type}:${minutes}`}
            type="button"
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onChoose(minutes, type)}
            className={`block w-full rounded-md px-2.5 py-1 text-left text-xs ${
              chosen
                ? 'bg-purple-500/20 text-purple-200'
                : 'text-gray-300 hover:bg-gray-800 hover:text-gray-100'
            }`}
          >
            {formatDuration(minutes)}
          </button>
        );
      })}
    </FloatingMenu>
  );
}
