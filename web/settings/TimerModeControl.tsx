import { timerSecondsDisplayOptions, type TimerSecondsDisplay } from '../account/timerDisplay';

interface TimerModeControlProps {
  value: TimerSecondsDisplay;
  onChange: (mode: TimerSecondsDisplay) => void;
}

/** The three choices of when the focus countdown shows seconds, side by side. */
export function TimerModeControl({ value, onChange }: TimerModeControlProps) {
  return (
    <div className="inline-flex rounded-lg border border-gray-700 bg-gray-900 p-0.5">
      {timerSecondsDisplayOptions.map((option) => {
        const chosen = option.value === value;
        return (
          <button
            key={option.value}
            type="button"
            aria-pressed={chosen}
            onClick={() => onChange(option.value)}
            className={`rounded-md px-3 py-1.5 text-xs font-medium transition-colors ${
              chosen ? 'bg-white text-gray-900' : 'text-gray-400 hover:text-gray-100'
            }`}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
