// The menu's action row and the reschedule and delete lists it opens.
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { isTaskEvent } from './blockContents';
import type { CalendarEvent } from './calendarEvent';
import type { EventMenuActionProps } from './EventContextMenu';
import type { MenuActions } from './eventMenuActions';
import { MenuIcon } from './menuIcons';
import { placeByRow } from './menuPlacement';
import { quickDateOptions, type QuickDateOption } from './quickDateOptions';
import { useEscapeToClose } from '../../shell/kit/useEscapeToClose';
import { OtherDateField } from './OtherDateField';

interface EventMenuActionRowProps extends Pick<
  EventMenuActionProps,
  'onStartTask' | 'onMarkAsCompleted' | 'onReschedule' | 'onRemoveEvent' | 'onRemoveEventAndTask'
> {
  event: CalendarEvent;
  available: MenuActions;
  awaitingSave: boolean;
  /** The schedule has no backend id yet: rescheduling and deleting wait for it. */
  scheduleAwaitingSave: boolean;
  onClose: () => void;
}

type OpenList = 'reschedule' | 'delete' | null;

const itemClass =
  'block w-full whitespace-nowrap rounded-md px-3 py-1.5 text-left text-sm text-gray-200 hover:bg-white/10 disabled:opacity-40';

function IconButton({
  label,
  title,
  icon,
  pressed,
  disabled,
  onClick,
}: {
  label: string;
  title: string;
  icon: Parameters<typeof MenuIcon>[0]['name'];
  pressed?: boolean;
  disabled: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={label}
      aria-expanded={pressed}
      disabled={disabled}
      className={`flex h-8 w-8 items-center justify-center rounded-lg text-gray-200 hover:bg-white/10 disabled:cursor-not-allowed disabled:opacity-40 ${
        pressed ? 'bg-white/10' : ''
      }`}
      onClick={onClick}
    >
      <MenuIcon name={icon} />
    </button>
  );
}

/**
 * A list opened from the action row, hanging from the row (see placeByRow). Drawn invisible
 * first and measured, then placed; its offsets are taken from the row, which holds it.
 */
function ActionList({
  rowRef,
  children,
}: {
  rowRef: React.RefObject<HTMLDivElement | null>;
  children: ReactNode;
}) {
  const list = useRef<HTMLDivElement>(null);
  const [offset, setOffset] = useState<{ top: number; left: number } | null>(null);
  // Placed again whenever its size changes, as when "Outra data…" opens its field below.
  useLayoutEffect(() => {
    const place = () => {
      const row = rowRef.current;
      const size = list.current?.getBoundingClientRect();
      if (!row || !size) return;
      const rowBox = row.getBoundingClientRect();
      const at = placeByRow(rowBox, size, { width: window.innerWidth, height: window.innerHeight });
      setOffset({ top: at.top - rowBox.top, left: at.left - rowBox.left });
    };
    place();
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(place);
    if (list.current) resized?.observe(list.current);
    return () => resized?.disconnect();
  }, [rowRef]);
  return (
    <div
      ref={list}
      data-testid="event-menu-list"
      className="absolute z-10 w-max min-w-56 rounded-lg border border-white/10 bg-gray-900 p-1 shadow-xl"
      style={{ top: offset?.top ?? 0, left: offset?.left ?? 0, visibility: offset ? 'visible' : 'hidden' }}
    >
      {children}
    </div>
  );
}

function RescheduleList({ onChoose }: { onChoose: (date: Date) => void }) {
  const [options] = useState<QuickDateOption[]>(() => quickDateOptions());
  const [showField, setShowField] = useState(false);
  const [value, setValue] = useState('');
  const choose = (date: Date) => {
    setShowField(false);
    setValue('');
    onChoose(date);
  };
  return (
    <div>
      <div className="px-3 pb-1 pt-1.5 text-xs font-semibold text-gray-400">Reagendar para</div>
      {options.map((option) => (
        <button key={option.key} type="button" className={itemClass} onClick={() => choose(option.date)}>
          {option.label}
        </button>
      ))}
      <div className="my-1 h-px bg-white/10" />
      <OtherDateField
        shown={showField}
        value={value}
        onShownChange={setShowField}
        onValueChange={setValue}
        onChoose={choose}
        entryClass={itemClass}
      />
    </div>
  );
}

export function EventMenuActionRow({
  event,
  available,
  awaitingSave,
  scheduleAwaitingSave,
  onClose,
  onStartTask,
  onMarkAsCompleted,
  onReschedule,
  onRemoveEvent,
  onRemoveEventAndTask,
}: EventMenuActionRowProps) {
  const row = useRef<HTMLDivElement>(null);
  const [openList, setOpenList] = useState<OpenList>(null);
  useEscapeToClose(openList !== null, () => setOpenList(null));
  if (!(available.start || available.complete || available.reschedule || available.delete)) return null;

  const then = (action: (() => void) | undefined) => () => {
    action?.();
    onClose();
  };
  const deleteOffersBoth = isTaskEvent(event) && Boolean(onRemoveEventAndTask);
  const toggle = (list: Exclude<OpenList, null>) => setOpenList((open) => (open === list ? null : list));
  const reschedule = async (date: Date) => {
    setOpenList(null);
    try {
      await onReschedule?.(event, date);
    } catch (error) {
      console.error('Error rescheduling event:', error);
    } finally {
      onClose();
    }
  };

  return (
    <div ref={row} className="relative mt-3 flex items-center gap-1 border-t border-white/10 pt-2">
      {available.start ? (
        <IconButton
          label="Iniciar tarefa"
          title="Iniciar tarefa (abre a janela do timer)"
          icon="play"
          disabled={awaitingSave}
          onClick={then(() => onStartTask?.(event))}
        />
      ) : null}
      {available.complete ? (
        <IconButton
          label="Marcar como concluído"
          title="Marcar como concluído"
          icon="check"
          disabled={awaitingSave}
          onClick={then(() => onMarkAsCompleted?.(event))}
        />
      ) : null}
      {available.reschedule ? (
        <IconButton
          label="Reagendar"
          title="Reagendar"
          icon="calendar"
          pressed={openList === 'reschedule'}
          disabled={scheduleAwaitingSave}
          onClick={() => toggle('reschedule')}
        />
      ) : null}
      {available.delete ? (
        <IconButton
          label="Excluir"
          title="Excluir"
          icon="trash"
          pressed={deleteOffersBoth ? openList === 'delete' : undefined}
          disabled={scheduleAwaitingSave}
          onClick={deleteOffersBoth ? () => toggle('delete') : then(() => onRemoveEvent?.(event))}
        />
      ) : null}
      {openList === 'reschedule' ? (
        <ActionList rowRef={row}>
          <RescheduleList onChoose={(date) => void reschedule(date)} />
        </ActionList>
      ) : null}
      {openList === 'delete' ? (
        <ActionList rowRef={row}>
          <button type="button" className={itemClass} onClick={then(() => onRemoveEvent?.(event))}>
            Excluir agendamento
          </button>
          <button
            type="button"
            className={`${itemClass} text-red-400 hover:text-red-300`}
            onClick={then(() => onRemoveEventAndTask?.(event))}
          >
            Excluir tarefa e agendamento
          </button>
        </ActionList>
      ) : null}
    </div>
  );
}
