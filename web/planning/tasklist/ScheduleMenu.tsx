// "Agendar para": today, tomorrow, next Monday, or a typed date.
import type { RefObject } from 'react';
import { quickDateOptions } from '../calendar/quickDateOptions';
import { OtherDateField } from '../calendar/OtherDateField';
import { FloatingMenu } from './FloatingMenu';
import type { ScheduleMenuState } from './useTaskListUi';

interface ScheduleMenuProps {
  anchor: RefObject<HTMLElement | null>;
  state: ScheduleMenuState;
  onChange: (state: ScheduleMenuState | null) => void;
  onSchedule: (day: Date) => void;
}

const entryClass =
  'block w-full rounded-md px-2.5 py-1.5 text-left text-xs text-gray-300 hover:bg-gray-800 hover:text-gray-100';

export function ScheduleMenu({ anchor, state, onChange, onSchedule }: ScheduleMenuProps) {
  const choose = (day: Date) => {
    onChange(null);
    onSchedule(day);
  };
  return (
    <FloatingMenu anchor={anchor} menuClass="schedule-dropdown" align="left" minWidth={200}>
      <p className="px-2.5 pb-1 pt-1.5 text-[10px] font-semibold uppercase tracking-wider text-gray-500">
        Agendar para
      </p>
      {quickDateOptions().map((option) => (
        <button key={option.key} type="button" className={entryClass} onClick={() => choose(option.date)}>
          {option.label}
        </button>
      ))}
      <div className="my-1 h-px bg-gray-800" />
      <OtherDateField
        shown={state.dateFieldShown}
        value={state.dateValue}
        onShownChange={(shown) => onChange({ ...state, dateFieldShown: shown })}
        onValueChange={(dateValue) => onChange({ ...state, dateValue })}
        onChoose={choose}
        entryClass={entryClass}
      />
    </FloatingMenu>
  );
}
