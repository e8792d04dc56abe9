import { useState } from 'react';
import { useEscapeToClose } from './useEscapeToClose';
import {
  type Weekday,
  allWeekdays,
  classifyWeekdays,
  describeWeekdays,
  everyDay,
  toggleWeekday,
  weekdayLetters,
  weekdayNames,
  weekendDays,
  workWeekdays,
} from './weekdays';

interface WeekdayPickerProps {
  days: readonly Weekday[];
  onChange: (days: Weekday[]) => void;
  size?: 'md' | 'sm';
}

const presets = [
  { kind: 'all', label: 'Todos os dias', days: everyDay },
  { kind: 'weekdays', label: 'Dias úteis', days: workWeekdays },
  { kind: 'weekend', label: 'Fim de semana', days: weekendDays },
] as const;

const sizeStyles = {
  md: { button: 'text-xs px-2.5 py-1.5', labelWidth: 88 },
  sm: { button: 'text-[11px] px-2 py-1', labelWidth: 80 },
};

export function WeekdayPicker({ days, onChange, size = 'md' }: WeekdayPickerProps) {
  const [open, setOpen] = useState(false);
  useEscapeToClose(open, () => setOpen(false));
  const label = describeWeekdays(days);
  const kind = classifyWeekdays(days);
  const style = sizeStyles[size];

  return (
    <div className="relative inline-block">
      <button
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        title={label}
        onClick={() => setOpen((value) => !value)}
        className={`inline-flex items-center gap-1 rounded-md border border-gray-700/60 bg-gray-900 text-gray-200 hover:bg-gray-800 transition-colors ${style.button}`}
      >
        {/* One width for every label, so the pickers of a list of rows line up. */}
        <span className="truncate text-left" style={{ width: style.labelWidth }}>
          {label}
        </span>
        <svg
          className="w-3 h-3 shrink-0"
          viewBox="0 0 24 24"
          fill="none"
          stroke="currentColor"
          strokeWidth={2}
        >
          <path strokeLinecap="round" strokeLinejoin="round" d="M6 9l6 6 6-6" />
        </svg>
      </button>
      {open && (
        <>
          <div className="fixed inset-0 z-40" onClick={() => setOpen(false)} />
          <div
            className="absolute right-0 top-full mt-1 z-50 w-[13rem] rounded-lg p-1"
            style={{ background: '#141a26', boxShadow: '0 18px 40px rgba(0,0,0,.55)' }}
          >
            <div role="listbox" aria-label="Dias">
              {presets.map((preset) => (
                <button
                  key={preset.kind}
                  type="button"
                  role="option"
                  aria-selected={kind === preset.kind}
                  onClick={() => {
                    onChange([...preset.days]);
                    setOpen(false);
                  }}
                  className="w-full flex items-center justify-between gap-2 px-2.5 py-1.5 rounded-md text-xs text-left text-gray-300 hover:bg-gray-800 hover:text-gray-100 transition-colors"
                >
                  {preset.label}
                  {kind === preset.kind && (
                    <svg
                      data-testid="weekday-preset-check"
                      className="w-3.5 h-3.5 text-primary-400"
                      viewBox="0 0 24 24"
                      fill="none"
                      stroke="currentColor"
                      strokeWidth={2.5}
                    >
                      <path strokeLinecap="round" strokeLinejoin="round" d="M5 13l4 4L19 7" />
                    </svg>
                  )}
                </button>
              ))}
            </div>
            <div className="h-px bg-gray-800 my-1" />
            <div className="px-2.5 pt-1 pb-1.5">
              <div className="text-[11px] text-gray-500 mb-1.5">Personalizado</div>
              <div className="flex justify-between gap-1">
                {allWeekdays.map((day) => {
                  const on = days.length === 0 || days.includes(day);
                  return (
                    <button
                      key={day}
                      type="button"
                      aria-label={weekdayNames[day]}
                      title={weekdayNames[day]}
                      aria-pressed={on}
                      onClick={() => onChange(toggleWeekday(days, day))}
                      className={`w-6 h-6 rounded-full text-[11px] font-medium transition-colors ${
                        on ? 'bg-primary-500/80 text-white' : 'bg-gray-800 text-gray-400 hover:bg-gray-700'
                      }`}
                    >
                      {weekdayLetters[day]}
                    </button>
                  );
                })}
              </div>
            </div>
          </div>
        </>
      )}
    </div>
  );
}
