// The card that creates a task or an event for the range selected on the grid.
import { useRef, useState } from 'react';
import { useUser } from '../../account/UserProvider';
import { CategoryPicker } from '../categories';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import { TimeField } from '../../shell/kit/TimeField';
import { useEscapeToClose } from '../../shell/kit/useEscapeToClose';
import { useTitleLimit } from '../data/titleLimit';
import { formatTimeOfDay } from './clock';
import { MenuIcon } from './menuIcons';
import { canCreate, categoryDotClass, popoverPlacement, POPOVER_WIDTH, withTypedTime } from './newEventForm';
import type { NewEventPopoverState } from './useNewEventPopover';
import { usePressOutside } from '../../shell/kit/usePressOutside';

function TimeRow({ popover }: { popover: NewEventPopoverState }) {
  const range = popover.range;
  const row = useRef<HTMLDivElement>(null);
  // Editing belongs to the range it was opened for: any change of the range ends it.
  const [editingFor, setEditingFor] = useState<typeof range>(null);
  const editing = range !== null && editingFor === range;
  usePressOutside(editing, row, () => setEditingFor(null));
  if (!range) return null;

  const apply = (edge: 'startDate' | 'endDate', value: string) => {
    const next = withTypedTime(range[edge], value);
    if (!next || next.getTime() === range[edge].getTime()) return;
    popover.setRange({ ...range, [edge]: next });
  };
  const field = (edge: 'startDate' | 'endDate', label: string, autoFocus: boolean) => (
    <TimeField
      label={label}
      autoFocus={autoFocus}
      value={formatTimeOfDay(range[edge])}
      onCommit={(value) => apply(edge, value)}
      className="w-16 rounded-md border border-white/15 bg-gray-800 px-2 py-1 text-center text-sm tabular-nums text-white outline-none focus:border-white/40"
    />
  );
  return (
    <div ref={row} className="flex items-center gap-2 text-sm text-gray-200">
      {editing ? (
        <>
          {field('startDate', 'Início', true)}
          <span>—</span>
          {field('endDate', 'Fim', false)}
        </>
      ) : (
        <button
          type="button"
          title="Clique para editar"
          className="rounded-md px-2 py-1 hover:bg-white/10"
          onClick={() => setEditingFor(range)}
        >
          {formatTimeOfDay(range.startDate)} — {formatTimeOfDay(range.endDate)}
        </button>
      )}
    </div>
  );
}

function CategoryRow({ popover }: { popover: NewEventPopoverState }) {
  const categories = useCalendarCategories();
  const { eventTypes } = useUser();
  const area = useRef<HTMLDivElement>(null);
  const [openFor, setOpenFor] = useState<typeof popover.range>(null);
  // The list closes whenever the pending selection goes.
  const open = popover.range !== null && openFor === popover.range;
  usePressOutside(open, area, () => setOpenFor(null));
  const name = popover.form.type;
  return (
    <div ref={area} className="relative">
      <button
        type="button"
        aria-expanded={open}
        className="flex max-w-[150px] items-center gap-2 rounded-md border border-white/10 px-2 py-1 text-sm text-gray-200 hover:bg-white/10"
        onClick={() => setOpenFor(open ? null : popover.range)}
      >
        <span
          className={`h-2.5 w-2.5 shrink-0 rounded-full ${categoryDotClass(name, categories, eventTypes)}`}
        />
        <span className="truncate">{name || 'Categoria'}</span>
        <MenuIcon
          name="chevron"
          className={`h-3 w-3 shrink-0 transition-transform ${open ? 'rotate-180' : ''}`}
        />
      </button>
      {open ? (
        <div className="absolute left-0 top-full z-10 mt-1 max-h-64 w-60 overflow-y-auto rounded-lg border border-white/10 bg-gray-900 p-1 shadow-xl">
          <CategoryPicker
            activeName={name}
            scopePrefix="calendar-create"
            onSelect={(chosen) => {
              popover.setForm({ type: chosen });
              setOpenFor(null);
            }}
          />
        </div>
      ) : null}
    </div>
  );
}

export function NewEventPopover({ popover }: { popover: NewEventPopoverState }) {
  const { range, position, form, creating } = popover;
  useEscapeToClose(range !== null && position !== null, popover.close);
  const titleLimit = useTitleLimit();
  if (!range || !position) return null;
  const place = popoverPlacement(position, { width: window.innerWidth, height: window.innerHeight });
  return (
    <>
      <div
        data-testid="new-event-backdrop"
        className="fixed inset-0 z-50 bg-black/20 backdrop-blur-sm"
        onClick={popover.close}
      />
      <div
        role="dialog"
        aria-label="Novo evento"
        className="fixed z-[60] flex flex-col gap-3 overflow-y-auto rounded-2xl border border-white/10 bg-gray-900 p-4 text-gray-100 shadow-2xl"
        style={{ width: POPOVER_WIDTH, left: place.left, top: place.top, maxHeight: place.maxHeight }}
      >
        <div className="flex items-center justify-between">
          <h2 className="text-base font-semibold">Novo evento</h2>
          <button
            type="button"
            title="Fechar"
            aria-label="Fechar"
            className="rounded-md p-1 text-gray-400 hover:bg-white/10 hover:text-white"
            onClick={popover.close}
          >
            <MenuIcon name="close" />
          </button>
        </div>
        <input
          autoFocus
          placeholder="Título"
          aria-label="Título"
          {...titleLimit}
          value={form.title}
          className="rounded-lg border border-white/15 bg-gray-800 px-3 py-2 text-sm text-white outline-none focus:border-white/40"
          onChange={(change) => popover.setForm({ title: change.target.value })}
          onKeyDown={(key) => {
            if (key.key === 'Enter') void popover.create();
          }}
        />
        <TimeRow popover={popover} />
        <CategoryRow popover={popover} />
        <label className="flex cursor-pointer items-center gap-2 text-sm text-gray-200">
          <button
            type="button"
            role="switch"
            aria-checked={form.createTask}
            className={`relative h-5 w-9 rounded-full transition-colors ${form.createTask ? 'bg-primary-500' : 'bg-gray-600'}`}
            onClick={() => popover.setForm({ createTask: !form.createTask })}
          >
            <span
              className={`absolute top-0.5 h-4 w-4 rounded-full bg-white transition-all ${form.createTask ? 'left-[18px]' : 'left-0.5'}`}
            />
          </button>
          Fixar como tarefa
        </label>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            disabled={creating}
            className="rounded-lg px-3 py-1.5 text-sm text-gray-300 hover:bg-white/10 disabled:opacity-40"
            onClick={popover.close}
          >
            Cancelar
          </button>
          <button
            type="button"
            disabled={!canCreate(form, range, creating)}
            className="flex items-center gap-2 rounded-lg bg-primary-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-primary-500 disabled:opacity-40"
            onClick={() => void popover.create()}
          >
            {creating ? (
              <>
                <span className="h-3 w-3 animate-spin rounded-full border-2 border-white/40 border-t-white" />
                Criando
              </>
            ) : (
              'Criar'
            )}
          </button>
        </div>
      </div>
    </>
  );
}
