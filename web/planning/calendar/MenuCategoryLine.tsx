// The menu's category line: the colour chip and a button that opens the category picker.
import { useRef, useState } from 'react';
import { CategoryColorChip, CategoryPicker } from '../categories';
import type { CalendarEvent } from './calendarEvent';
import { MenuIcon } from './menuIcons';
import { usePressOutside } from '../../shell/kit/usePressOutside';

export function MenuCategoryLine({
  event,
  onChoose,
}: {
  event: CalendarEvent;
  onChoose: (name: string) => void;
}) {
  const [open, setOpen] = useState(false);
  const area = useRef<HTMLDivElement>(null);
  const name = event.type.trim();

  // A press anywhere outside the line and its panel closes the picker.
  usePressOutside(open, area, () => setOpen(false));

  return (
    <div ref={area} className="relative flex min-w-0 items-center gap-1.5">
      <CategoryColorChip categoryId={event.categoryId} name={name} color={event.categoryColor} />
      <button
        type="button"
        aria-expanded={open}
        className="flex min-w-0 items-center gap-1 rounded px-1 text-xs text-gray-300 hover:bg-white/10"
        onClick={() => setOpen((shown) => !shown)}
      >
        <span className="truncate">{name || 'Sem categoria'}</span>
        <MenuIcon
          name="chevron"
          className={`h-3 w-3 shrink-0 transition-transform ${open ? 'rotate-180' : ''}`}
        />
      </button>
      {open ? (
        <div className="absolute left-0 top-full z-20 mt-1 max-h-[16rem] min-w-[180px] overflow-y-auto rounded-lg border border-white/10 bg-gray-900 p-1 shadow-xl">
          <CategoryPicker
            activeName={event.type}
            scopePrefix="ctxmenu"
            onSelect={(chosen) => {
              setOpen(false);
              onChoose(chosen);
            }}
          />
        </div>
      ) : null}
    </div>
  );
}
