// The menu's header: the category line, the title (click to rename) and the times (click to
// change one).
import { useState, type KeyboardEvent } from 'react';
import { useTitleLimit } from '../data/titleLimit';
import { displayTitle, isCanceledEvent, isTaskEvent } from './blockContents';
import type { CalendarEvent } from './calendarEvent';
import type { EventMenuActionProps } from './EventContextMenu';
import type { MenuActions } from './eventMenuActions';
import { timesForNewEnd, timesForNewStart } from './timeEdit';
import { formatTimeOfDay } from './clock';
import { MenuCategoryLine } from './MenuCategoryLine';

interface EventMenuHeaderProps extends Pick<
  EventMenuActionProps,
  'onUpdateTitle' | 'onUpdateTime' | 'onChangeCategory'
> {
  event: CalendarEvent;
  available: MenuActions;
  awaitingSave: boolean;
  /** The schedule has no backend id yet, so its times cannot be changed. */
  scheduleAwaitingSave: boolean;
  onClose: () => void;
}

function placeCaretAtEnd(input: HTMLInputElement | null) {
  if (!input) return;
  input.focus();
  input.setSelectionRange(input.value.length, input.value.length);
}

export function categoryLabel(event: CalendarEvent): string {
  const name = event.type.trim();
  if (name) return name;
  return isTaskEvent(event) ? 'Tarefa agendada' : 'Evento';
}

function TitleLine({
  event,
  canRename,
  onUpdateTitle,
}: {
  event: CalendarEvent;
  canRename: boolean;
  onUpdateTitle?: EventMenuActionProps['onUpdateTitle'];
}) {
  const [draft, setDraft] = useState<string | null>(null);
  const [pendingTitle, setPendingTitle] = useState<string | null>(null);
  const titleLimit = useTitleLimit();
  // The pending title goes as soon as the event itself carries it.
  if (pendingTitle !== null && event.title === pendingTitle) setPendingTitle(null);
  const canceled = isCanceledEvent(event);
  const shown = pendingTitle ?? event.title;

  const finish = () => {
    if (draft === null) return;
    const text = draft.trim();
    setDraft(null);
    if (!text || text === shown || !onUpdateTitle) return;
    setPendingTitle(text);
    Promise.resolve(onUpdateTitle(event, text)).catch((error: unknown) => {
      console.error('Error renaming event:', error);
      setPendingTitle(null);
    });
  };
  const onKeyDown = (key: KeyboardEvent<HTMLInputElement>) => {
    if (key.key === 'Enter' && !key.shiftKey) {
      key.preventDefault();
      finish();
    } else if (key.key === 'Escape') {
      key.preventDefault();
      key.stopPropagation();
      setDraft(null);
    }
  };

  if (draft !== null) {
    return (
      <input
        ref={placeCaretAtEnd}
        aria-label="Título"
        {...titleLimit}
        className="mt-1 w-full rounded-md border border-white/15 bg-gray-800 px-2 py-1 text-base font-semibold text-white outline-none focus:border-white/40"
        value={draft}
        onChange={(change) => setDraft(change.target.value)}
        onKeyDown={onKeyDown}
        onBlur={finish}
      />
    );
  }
  const text = canceled ? displayTitle({ ...event, title: shown }) : shown;
  // A long title (a Google event's can run to thousands of characters) scrolls inside a few
  // lines (five of 1.5rem), so the menu stays inside the window and its actions within reach.
  return (
    <div
      data-testid="event-menu-title"
      title={canRename ? 'Clique para renomear' : undefined}
      className={`mt-1 max-h-[7.5rem] overflow-y-auto break-words text-base font-semibold ${canceled ? 'text-gray-500 line-through' : 'text-white'} ${
        canRename ? 'cursor-text rounded hover:bg-white/5' : ''
      }`}
      onClick={canRename ? () => setDraft(shown) : undefined}
    >
      {text}
    </div>
  );
}

function TimeLine({
  event,
  canChange,
  onUpdateTime,
}: {
  event: CalendarEvent;
  canChange: boolean;
  onUpdateTime?: EventMenuActionProps['onUpdateTime'];
}) {
  const [editing, setEditing] = useState<{ edge: 'start' | 'end'; text: string } | null>(null);

  const finish = () => {
    if (!editing) return;
    setEditing(null);
    const next =
      editing.edge === 'start' ? timesForNewStart(event, editing.text) : timesForNewEnd(event, editing.text);
    if (next && onUpdateTime) onUpdateTime(event, next.start, next.end);
  };
  const edge = (which: 'start' | 'end') => {
    const at = which === 'start' ? event.start : event.end;
    if (editing?.edge === which) {
      return (
        <input
          ref={placeCaretAtEnd}
          aria-label={which === 'start' ? 'Início' : 'Fim'}
          inputMode="numeric"
          className="w-14 rounded border border-white/15 bg-gray-800 px-1 text-center text-white outline-none focus:border-white/40"
          value={editing.text}
          onChange={(change) => setEditing({ edge: which, text: change.target.value })}
          onBlur={finish}
          onKeyDown={(key) => {
            if (key.key === 'Enter') {
              key.preventDefault();
              finish();
            } else if (key.key === 'Escape') {
              key.preventDefault();
              key.stopPropagation();
              setEditing(null);
            }
          }}
        />
      );
    }
    return (
      <span
        title={
          canChange
            ? which === 'start'
              ? 'Clique para mudar o início'
              : 'Clique para mudar o fim'
            : undefined
        }
        className={canChange ? 'cursor-text rounded px-0.5 hover:bg-white/10' : undefined}
        onClick={canChange ? () => setEditing({ edge: which, text: formatTimeOfDay(at) }) : undefined}
      >
        {formatTimeOfDay(at)}
      </span>
    );
  };
  return (
    <div data-testid="event-menu-times" className="mt-1 flex items-center gap-1 text-xs text-gray-400">
      {edge('start')}
      <span>—</span>
      {edge('end')}
    </div>
  );
}

export function EventMenuHeader({
  event,
  available,
  awaitingSave,
  scheduleAwaitingSave,
  onClose,
  onUpdateTitle,
  onUpdateTime,
  onChangeCategory,
}: EventMenuHeaderProps) {
  const canChangeCategory = available.changeCategory && !awaitingSave && onChangeCategory;
  return (
    <div>
      {canChangeCategory ? (
        <MenuCategoryLine
          event={event}
          onChoose={(name) => {
            onChangeCategory(event, name);
            onClose();
          }}
        />
      ) : (
        <div className="truncate text-xs text-gray-400">{categoryLabel(event)}</div>
      )}
      <TitleLine event={event} canRename={available.rename && !awaitingSave} onUpdateTitle={onUpdateTitle} />
      <TimeLine
        event={event}
        canChange={available.changeTime && !scheduleAwaitingSave}
        onUpdateTime={onUpdateTime}
      />
    </div>
  );
}
