// "Agendar para": today, tomorrow, next Monday, or a typed date.
import type { RefObject } from 'react';
import { quickDateOptions } from '../calendar/quickDateOptions';
import { FloatingMenu } from './FloatingMenu';
import { parseScheduleDate } from './scheduleDate';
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
  const chooseTyped = () => {
    const day = parseScheduleDate(state.dateValue);
    if (day) choose(day);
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
      {state.dateFieldShown ? (
        <div className="flex items-center gap-1.5 px-1.5 py-1">
          <input
            type="date"
            autoFocus
            aria-label="Data"
            value={state.dateValue}
            onChange={(event) => onChange({ ...state, dateValue: event.target.value })}
            onKeyDown={(event) => {
              if (event.key === 'Enter') {
                event.preventDefault();
                chooseTyped();
              }
            }}
            className="min-w-0 flex-1 rounded border border-gray-700 bg-gray-950 px-1.5 py-1 text-xs text-gray-100 outline-none focus:border-purple-500"
          />
          <button
            type="button"
            disabled={!state.dateValue}
            onClick={chooseTyped}
            className="rounded bg-purple-600 px-2 py-1 text-xs font-medium text-white hover:bg-purple-500 disabled:cursor-not-allowed disabled:opacity-40"
          >
            Ok
          </button>
        </div>
      ) : (
        <button
          type="button"
          className={entryClass}
          onClick={() => onChange({ ...state, dateFieldShown: true })}
        >
          Outra data…
        </button>
      )}
    </FloatingMenu>
  );
}
