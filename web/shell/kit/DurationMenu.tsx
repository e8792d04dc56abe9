// The lengths a task can be given, as the entries of a menu: the quick 5 minutes, then the
// standard lengths, the current one highlighted. A choice is told as (type, minutes).
import { dropdownItemClass } from './dropdown';
import { durationEntries, formatDuration, isCurrentDuration, type DurationType } from './duration';

export interface DurationMenuItemsProps {
  /** "quick", or the minutes of a standard task. */
  current: 'quick' | number;
  onChoose: (type: DurationType, minutes: number) => void;
  /**
   * `menu`: entries of a menu with the dropdown look; `list`: the task list's compact buttons,
   * which leave the focus where it is.
   */
  look: 'menu' | 'list';
}

const itemClass = {
  menu: (chosen: boolean) => `${dropdownItemClass} ${chosen ? 'bg-gray-800 text-gray-100' : ''}`,
  list: (chosen: boolean) =>
    `block w-full rounded-md px-2.5 py-1 text-left text-xs ${
      chosen ? 'bg-purple-500/20 text-purple-200' : 'text-gray-300 hover:bg-gray-800 hover:text-gray-100'
    }`,
};

export function DurationMenuItems({ current, onChoose, look }: DurationMenuItemsProps) {
  return (
    <>
      {durationEntries.map((entry) => (
        <button
          key={`${entry.type}:${entry.minutes}`}
          type="button"
          role={look === 'menu' ? 'menuitem' : undefined}
          onMouseDown={look === 'list' ? (event) => event.preventDefault() : undefined}
          className={itemClass[look](isCurrentDuration(entry, current))}
          onClick={() => onChoose(entry.type, entry.minutes)}
        >
          {formatDuration(entry.minutes)}
        </button>
      ))}
    </>
  );
}
