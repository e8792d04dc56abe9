// "5 min" (a quick task) and the standard lengths; the current choice is highlighted.
import type { RefObject } from 'react';
import type { TaskType } from '../data/records';
import { durationChoices, formatDuration, QUICK_TASK_MINUTES } from './duration';
import { FloatingMenu } from './FloatingMenu';

interface DurationMenuProps {
  anchor: RefObject<HTMLElement | null>;
  align: 'left' | 'right';
  prefer?: 'below' | 'above';
  /** "quick", or the minutes of a standard task. */
  current: 'quick' | number;
  onChoose: (minutes: number, type: TaskType) => void;
}

const entries: { minutes: number; type: TaskType }[] = [
  { minutes: QUICK_TASK_MINUTES, type: 'quick' },
  ...durationChoices.map((minutes) => ({ minutes, type: 'standard' as const })),
];

export function DurationMenu({ anchor, align, prefer, current, onChoose }: DurationMenuProps) {
  return (
    <FloatingMenu anchor={anchor} menuClass="estimate-dropdown" align={align} prefer={prefer} minWidth={100}>
      {entries.map(({ minutes, type }) => {
        const chosen = type === 'quick' ? current === 'quick' : current === minutes;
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
