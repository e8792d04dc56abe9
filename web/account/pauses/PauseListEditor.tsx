// The editable list of pauses: a row per pause (name, start and end, weekdays, remove) and
// "+ Adicionar pausa" under them.
import { CloseIcon, TimePicker, WeekdayPicker } from '../../shell/kit';
import type { PauseDraft } from './pauseDraft';

interface PauseListEditorProps<T extends PauseDraft> {
  pauses: readonly T[];
  onChange: (pauses: T[]) => void;
  weekdaySize: 'md' | 'sm';
  /** Shown in place of the rows when there is no pause. */
  emptyText?: string;
  /** Builds the draft that "+ Adicionar pausa" appends. */
  createPause: () => T;
}

export function PauseListEditor<T extends PauseDraft>({
  pauses,
  onChange,
  weekdaySize,
  emptyText,
  createPause,
}: PauseListEditorProps<T>) {
  const change = (index: number, changes: Partial<PauseDraft>) =>
    onChange(pauses.map((pause, i) => (i === index ? { ...pause, ...changes } : pause)));
  const remove = (index: number) => onChange(pauses.filter((_, i) => i !== index));

  // In the narrow dialog the name gets a line of its own above the times, where it is not cut
  // short.
  const compact = weekdaySize === 'sm';

  return (
    <div className="flex flex-col gap-2">
      {pauses.length === 0 && emptyText && <p className="text-sm text-gray-500">{emptyText}</p>}
      {pauses.map((pause, index) => (
        <div
          key={index}
          data-testid="pause-row"
          className={`group flex items-center gap-2 rounded-xl border border-gray-700/70 bg-gray-800/40 px-3 py-2 ${
            compact ? 'flex-wrap gap-y-1' : ''
          }`}
        >
          <input
            type="text"
            value={pause.name}
            placeholder="Nome da pausa"
            onChange={(event) => change(index, { name: event.target.value })}
            className={`${compact ? 'basis-full px-1.5' : 'min-w-0 flex-1'} bg-transparent border-0 outline-none text-sm text-gray-100 placeholder:text-gray-500`}
          />
          <div className={`flex items-center gap-1 text-sm ${compact ? 'flex-1' : ''}`}>
            <TimePicker value={pause.startTime} onChange={(startTime) => change(index, { startTime })} />
            <span className="text-gray-500">—</span>
            <TimePicker value={pause.endTime} onChange={(endTime) => change(index, { endTime })} />
          </div>
          <WeekdayPicker
            days={pause.daysOfWeek}
            size={weekdaySize}
            onChange={(daysOfWeek) => change(index, { daysOfWeek })}
          />
          <button
            type="button"
            aria-label="Remover pausa"
            onClick={() => remove(index)}
            className="opacity-0 group-hover:opacity-100 focus:opacity-100 transition-opacity text-gray-500 hover:text-gray-200 w-6 h-6 flex items-center justify-center rounded-md"
          >
            <CloseIcon />
          </button>
        </div>
      ))}
      <button
        type="button"
        onClick={() => onChange([...pauses, createPause()])}
        className="self-start text-sm text-gray-400 hover:text-gray-100 transition-colors px-1 py-1"
      >
        + Adicionar pausa
      </button>
    </div>
  );
}
