// "Outra data…" of the reschedule and schedule menus: the entry turns into a text field for a
// date written dd/mm/aaaa and an "Ok" button. A text that is no date is said beside the field and
// kept, so it can be mended; Escape closes the field only.
import { useState } from 'react';
import { parseTypedDate, withDateSlash } from './typedDate';

export interface OtherDateFieldProps {
  shown: boolean;
  value: string;
  onShownChange: (shown: boolean) => void;
  onValueChange: (value: string) => void;
  onChoose: (day: Date) => void;
  /** The look of the "Outra data…" entry, as the menu's other entries. */
  entryClass: string;
}

export const INVALID_DATE_TEXT = 'Data inválida. Use dd/mm/aaaa.';

export function OtherDateField({
  shown,
  value,
  onShownChange,
  onValueChange,
  onChoose,
  entryClass,
}: OtherDateFieldProps) {
  const [invalid, setInvalid] = useState(false);
  if (!shown) {
    return (
      <button type="button" className={entryClass} onClick={() => onShownChange(true)}>
        Outra data…
      </button>
    );
  }
  const choose = () => {
    const day = parseTypedDate(value);
    setInvalid(day === null);
    if (day) onChoose(day);
  };
  return (
    <div className="px-1.5 py-1">
      <div className="flex items-center gap-1.5">
        <input
          type="text"
          inputMode="numeric"
          autoFocus
          maxLength={10}
          placeholder="dd/mm/aaaa"
          aria-label="Outra data"
          aria-invalid={invalid}
          value={value}
          onChange={(event) => {
            setInvalid(false);
            onValueChange(withDateSlash(value, event.target.value));
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && value) {
              event.preventDefault();
              choose();
            } else if (event.key === 'Escape') {
              event.preventDefault();
              event.stopPropagation();
              setInvalid(false);
              onValueChange('');
              onShownChange(false);
            }
          }}
          className="w-28 min-w-0 flex-1 rounded border border-gray-700 bg-gray-950 px-1.5 py-1 text-xs tabular-nums text-gray-100 outline-none placeholder:text-gray-500 focus:border-purple-500 aria-[invalid=true]:border-red-500"
        />
        <button
          type="button"
          disabled={!value}
          onClick={choose}
          className="rounded bg-purple-600 px-2 py-1 text-xs font-medium text-white hover:bg-purple-500 disabled:cursor-not-allowed disabled:opacity-40"
        >
          Ok
        </button>
      </div>
      {invalid ? (
        <p role="alert" className="mt-1 whitespace-normal text-xs text-red-400">
          {INVALID_DATE_TEXT}
        </p>
      ) : null}
    </div>
  );
}
