// The lengths a new task can be given: the quick 5 minutes, then the standard choices.
import { dropdownItemClass } from '../../shell/kit';
import type { TaskType } from '../data/records';
import { durationEntries, formatDuration, isCurrentDuration, QUICK_TASK_MINUTES } from '../tasklist/duration';

export interface DurationMenuItemsProps {
  type: TaskType;
  estimate: number;
  onChoose: (type: TaskType, estimate: number) => void;
}

const chosen = 'bg-gray-800 text-gray-100';

export function DurationMenuItems({ type, estimate, onChoose }: DurationMenuItemsProps) {
  const current = type === 'quick' ? 'quick' : estimate;
  return (
    <>
      {durationEntries.map((entry) => (
        <button
          key={`${entry.type}:${entry.minutes}`}
          type="button"
          role="menuitem"
          className={`${dropdownItemClass} ${isCurrentDuration(entry, current) ? chosen : ''}`}
          onClick={() => onChoose(entry.type, entry.minutes)}
        >
          {formatDuration(entry.minutes)}
        </button>
      ))}
    </>
  );
}

/** What the duration button reads. */
export function durationLabel(type: TaskType, estimate: number): string {
  return type === 'quick' ? formatDuration(QUICK_TASK_MINUTES) : formatDuration(estimate);
}
