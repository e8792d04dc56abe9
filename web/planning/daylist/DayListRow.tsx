// One event of a period. A task row can be renamed, re-timed, recategorised, removed, started,
// completed and dragged; a plain row (a free-standing or Google event) is shown only.
import { memo, useRef, type DragEvent } from 'react';
import { CheckIcon, CloseIcon, PlayIcon, PlusIcon } from '../../shell/kit';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { formatTimeOfDay } from '../calendar/clock';
import { CategoryColorChip, CategoryPicker } from '../categories';
import { useTitleLimit } from '../data/titleLimit';
import { InlineTextEdit } from './InlineTextEdit';
import { ListMenu } from './ListMenu';
import type { PeriodKey } from './periods';
import type { MenuPlacement } from './placeMenu';
import { ACCENT, rowSizes, type ListSize } from './rowSizes';

export type RowEditField = 'title' | 'start' | 'end';

/** What a row asks of the list; one identity for the list's lifetime. */
export interface RowActions {
  hover: (eventId: string | null) => void;
  toggleMenu: (eventId: string, anchor: HTMLElement) => void;
  closeMenu: () => void;
  startEdit: (eventId: string, field: RowEditField) => void;
  endEdit: () => void;
  commitTitle: (event: CalendarEvent, text: string) => void;
  commitTime: (event: CalendarEvent, field: 'start' | 'end', text: string) => void;
  chooseCategory: (event: CalendarEvent, name: string) => void;
  remove: (event: CalendarEvent) => void;
  start: (event: CalendarEvent) => void;
  toggleCompletion: (event: CalendarEvent) => void;
  openAfter: (eventId: string) => void;
  dragStart: (event: CalendarEvent, drag: DragEvent) => void;
  dragEnd: () => void;
  dragOver: (drag: DragEvent, dayIso: string, period: PeriodKey, index: number, rowId: string) => void;
  drop: (drag: DragEvent) => void;
}

export interface DayListRowProps {
  event: CalendarEvent;
  dayIso: string;
  period: PeriodKey;
  index: number;
  size: ListSize;
  done: boolean;
  inFocus: boolean;
  /** A task row not done; false while the task or its schedule waits for its backend id. */
  editable: boolean;
  /** The task or its schedule still has a temporary id: nothing that needs the backend's id. */
  pending: boolean;
  bordered: boolean;
  hovered: boolean;
  menuPlacement: MenuPlacement | null;
  editing: RowEditField | null;
  dropLineAbove: boolean;
  dropLineBelow: boolean;
  dragged: boolean;
  /** The creation row is open right under this row. */
  creatingAfter: boolean;
  actions: RowActions;
}

const dropLine = 'pointer-events-none absolute left-0 right-0 border-t-2 border-dashed';
const editInput = 'rounded bg-gray-800 px-1 text-gray-100 outline-none ring-1 ring-[#c9a8f5]/60';

function DayListRowView(props: DayListRowProps) {
  const { event, size, done, inFocus, editable, pending, hovered, editing, actions } = props;
  const look = rowSizes[size];
  const isTask = event.taskType !== undefined;
  const categoryButton = useRef<HTMLButtonElement>(null);
  const titleLimit = useTitleLimit();
  const startText = formatTimeOfDay(event.start);
  const endText = formatTimeOfDay(event.end);
  const titleColor = done ? 'text-gray-500 line-through' : inFocus ? '' : 'text-gray-200';

  const timeText = (field: 'start' | 'end', text: string) => {
    if (editing === field) {
      return (
        <InlineTextEdit
          label={field === 'start' ? 'Horário de início' : 'Horário de término'}
          initial={text}
          inputMode="numeric"
          className={`${editInput} w-14`}
          onCancel={actions.endEdit}
          onCommit={(typed) => {
            actions.endEdit();
            actions.commitTime(event, field, typed);
          }}
        />
      );
    }
    if (!editable) return <span>{text}</span>;
    return (
      <button
        type="button"
        title={
          field === 'start'
            ? 'Clique para mudar o horário de início'
            : 'Clique para mudar o horário de término'
        }
        className="rounded hover:bg-white/10 hover:text-gray-200"
        onClick={() => actions.startEdit(event.id, field)}
      >
        {text}
      </button>
    );
  };

  return (
    <div
      data-testid="day-list-row"
      data-event-id={event.id}
      className={`group relative flex select-none items-start gap-2 px-2 py-2 ${props.bordered ? 'border-b border-white/5' : ''} ${props.dragged ? 'opacity-40' : ''}`}
      draggable={editable}
      onDragStart={editable ? (drag) => actions.dragStart(event, drag) : undefined}
      onDragEnd={editable ? actions.dragEnd : undefined}
      onDragOver={(drag) => actions.dragOver(drag, props.dayIso, props.period, props.index, event.id)}
      onDrop={actions.drop}
      onMouseEnter={() => actions.hover(event.id)}
      onMouseLeave={() => actions.hover(null)}
    >
      {props.dropLineAbove && (
        <div data-testid="drop-line" className={`${dropLine} -top-px`} style={{ borderColor: ACCENT }} />
      )}
      <div className="min-w-0 flex-1">
        {editing === 'title' ? (
          <InlineTextEdit
            label="Título da tarefa"
            initial={event.title}
            lengthLimit={titleLimit}
            className={`${editInput} w-full ${look.title}`}
            onCancel={actions.endEdit}
            onCommit={(typed) => {
              actions.endEdit();
              actions.commitTitle(event, typed);
            }}
          />
        ) : (
          <p
            className={`truncate ${look.title} ${titleColor} ${editable ? 'cursor-text' : ''}`}
            style={inFocus && !done ? { color: ACCENT } : undefined}
            title={editable ? 'Clique para renomear' : event.title}
            onClick={editable ? () => actions.startEdit(event.id, 'title') : undefined}
          >
            {event.title}
          </p>
        )}
        <div className={`mt-0.5 flex items-center gap-1.5 ${look.meta} text-gray-500`}>
          {isTask && (
            <CategoryColorChip
              categoryId={event.categoryId}
              name={event.type || 'Geral'}
              color={event.categoryColor}
              size={size}
            />
          )}
          <span className="flex items-center gap-1 tabular-nums">
            {timeText('start', startText)}
            <span aria-hidden="true">→</span>
            {timeText('end', endText)}
          </span>
          {isTask && <span aria-hidden="true">·</span>}
          {isTask && inFocus && !done && (
            <span className="text-[0.7rem]" style={{ color: ACCENT }}>
              em foco agora
            </span>
          )}
          {isTask && !(inFocus && !done) && (
            <span className="relative">
              <button
                ref={categoryButton}
                type="button"
                title="Mudar categoria"
                disabled={pending}
                className="block max-w-[120px] truncate rounded hover:text-gray-300 disabled:hover:text-gray-500"
                onClick={() => categoryButton.current && actions.toggleMenu(event.id, categoryButton.current)}
              >
                {event.type || 'Geral'}
              </button>
              {props.menuPlacement && (
                <ListMenu
                  label="Categorias"
                  placement={props.menuPlacement}
                  minWidth={180}
                  onClose={actions.closeMenu}
                >
                  <CategoryPicker
                    activeName={event.type}
                    size={size}
                    scopePrefix={`daylist:${event.id}`}
                    onSelect={(name) => {
                      actions.closeMenu();
                      actions.chooseCategory(event, name);
                    }}
                  />
                </ListMenu>
              )}
            </span>
          )}
        </div>
      </div>
      {isTask && (
        // The row's own buttons take their room only while shown, so that in a narrow column the
        // title has it the rest of the time.
        <div className="flex shrink-0 items-center gap-1.5 pt-0.5">
          {!done && !pending && (
            <>
              <button
                type="button"
                title="Remover do dia (volta ao backlog)"
                aria-label="Remover do dia (volta ao backlog)"
                className={`${look.button} flex items-center justify-center rounded-full text-gray-500 hover:bg-white/10 hover:text-gray-200 ${hovered ? '' : 'hidden'}`}
                onClick={() => actions.remove(event)}
              >
                <CloseIcon className={look.icon} />
              </button>
              <button
                type="button"
                title="Iniciar tarefa"
                aria-label="Iniciar tarefa"
                className={`${look.button} flex items-center justify-center rounded-full bg-purple-500 text-white hover:bg-purple-400 ${hovered || inFocus ? '' : 'hidden'}`}
                onClick={() => actions.start(event)}
              >
                <PlayIcon className={look.play} />
              </button>
            </>
          )}
          <button
            type="button"
            disabled={pending}
            title={done ? 'Desmarcar como concluída' : 'Marcar como concluída'}
            aria-label={done ? 'Desmarcar como concluída' : 'Marcar como concluída'}
            className={`${look.button} flex items-center justify-center rounded-full border ${done ? 'border-green-500 bg-green-500 text-white' : 'border-gray-500 hover:border-gray-300'} disabled:opacity-50`}
            style={inFocus && !done ? { borderColor: ACCENT } : undefined}
            onClick={() => actions.toggleCompletion(event)}
          >
            {done && <CheckIcon className={look.icon} />}
          </button>
        </div>
      )}
      {isTask && hovered && !props.creatingAfter && (
        <button
          type="button"
          title="Criar tarefa logo após esta"
          aria-label="Criar tarefa logo após esta"
          className="absolute -bottom-2.5 left-1/2 z-10 flex h-5 w-5 -translate-x-1/2 items-center justify-center rounded-full border border-gray-600 bg-gray-900 text-gray-300 hover:border-gray-400 hover:text-white"
          onClick={() => actions.openAfter(event.id)}
        >
          <PlusIcon className="h-3 w-3" />
        </button>
      )}
      {props.dropLineBelow && (
        <div data-testid="drop-line" className={`${dropLine} -bottom-px`} style={{ borderColor: ACCENT }} />
      )}
    </div>
  );
}

export const DayListRow = memo(DayListRowView);
