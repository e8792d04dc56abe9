// The lengths a new task can be given: the quick 5 minutes, then the standard choices.
import { dropdownItemClass } from '../../shell/kit';
import type { TaskType } from '../data/records';
import { durationChoices, formatDuration, QUICK_TASK_MINUTES } from '../tasklist/duration';

export interface DurationMenuItemsProps {
  type: TaskType;
  estimate: number;
  onChoose: (type: TaskType, estimate: number) => void;
}

const chosen = 'bg-gray-800 text-gray-100';

export function DurationMenuItems({ type, estimate, onChoose }: DurationMenuItemsProps) {
  return (
    <>
      <button
        type="button"
        role="menuitem"
        className={`${dropdownItemClass} ${type === 'quick' ? chosen : ''}`}
        onClick={() => onChoose('quick', QUICK_TASK_MINUTES)}
      >
        {formatDuration(QUICK_TASK_MINUTES)}
      </button>
      {durationChoices.map((minutes) => (
        <button
          key={minutes}
          type="button"
          role="menuitem"
          className={`${dropdownItemClass} ${type === 'standard' && estimate === minutes ? chosen : ''}`}
          onClick={() => onChoose('standard', minutes)}
        >
          {formatDuration(minutes)}
        </button>
      ))}
    </>
  );
}

/** What the duration button reads. */
export function durationLabel(type: TaskType, estimate: number): string {
  return type === 'quick' ? formatDuration(QUICK_TASK_MINUTES) : formatDuration(estimate);
}
