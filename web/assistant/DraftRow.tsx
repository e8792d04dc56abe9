// One proposed task in the draft editor: its colour, title, day and times, category and length.
import { CategoryPicker } from '../planning/categories';
import { categoryAccentClass } from '../planning/categories/palette';
import type { Category } from '../planning/data/records';
import { useTitleLimit } from '../planning/data/titleLimit';
import { CloseIcon, PlusIcon, TimeField } from '../shell/kit';
import type { TaskDraft } from './conversationRecords';
import { shortDuration } from '../shell/kit/duration';
import { draftDayLabel } from './draftLabels';
import {
  ADD_TIME_START,
  draftDurations,
  effectiveDuration,
  timeOfDay,
  withDuration,
  withEndTime,
  withStartTime,
} from './draftEdits';

export type DraftPopover = 'category' | 'duration';

/** Marks the controls whose popovers a press inside keeps open. */
export const DRAFT_CONTROL_ATTRIBUTE = 'data-draft-control';

export interface DraftRowProps {
  draft: TaskDraft;
  index: number;
  categories: readonly Category[];
  pendingNames: readonly string[];
  popover: DraftPopover | null;
  disabled: boolean;
  /** The row's draft after an edit; any open popover closes. */
  onChange: (draft: TaskDraft) => void;
  onTogglePopover: (popover: DraftPopover) => void;
  onRemove: () => void;
}

const detailButton =
  'rounded px-1 py-0.5 text-xs text-gray-400 transition-colors hover:bg-[#1b2130] hover:text-gray-200 disabled:pointer-events-none';
const popoverPanel =
  'absolute left-0 top-full z-30 mt-1 rounded-lg border border-[#2a3245] bg-[#111726] p-1 shadow-xl';
// A popover of a row near the end of a scrolling conversation would open partly out of sight.
const revealPanel = (panel: HTMLDivElement | null) => panel?.scrollIntoView?.({ block: 'nearest' });

export function DraftRow(props: DraftRowProps) {
  const { draft, index, categories, pendingNames, popover, disabled, onChange } = props;
  const titleLimit = useTitleLimit();
  const category = categories.find((candidate) => candidate.name === draft.group);
  const dot = categoryAccentClass(category?.id ?? null, draft.group, category?.color ?? null);
  const minutes = effectiveDuration(draft);
  const control = { [DRAFT_CONTROL_ATTRIBUTE]: '' };

  return (
    <li className="group/draft relative flex gap-2.5 rounded-xl px-2 py-2 hover:bg-[#141a28]">
      <span className={`mt-[0.45rem] h-2 w-2 shrink-0 rounded-full ${dot}`} aria-hidden="true" />
      <div className="min-w-0 flex-1">
        <input
          aria-label="Título da tarefa"
          {...titleLimit}
          value={draft.title}
          disabled={disabled}
          onChange={(event) => onChange({ ...draft, title: event.target.value })}
          className="w-full truncate rounded bg-transparent text-sm text-gray-100 focus:bg-[#1b2130] focus:outline-none disabled:opacity-70"
        />
        <div className="mt-0.5 flex flex-wrap items-center gap-x-1 text-xs text-gray-500">
          {draft.startDate && draft.endDate ? (
            <>
              <span className="text-gray-400">{draftDayLabel(new Date(draft.startDate))}</span>
              <TimeField
                label="Início"
                value={timeOfDay(draft.startDate)}
                disabled={disabled}
                onCommit={(value) => onChange(withStartTime(draft, value))}
              />
              <span>–</span>
              <TimeField
                label="Fim"
                value={timeOfDay(draft.endDate)}
                disabled={disabled}
                onCommit={(value) => onChange(withEndTime(draft, value))}
              />
            </>
          ) : (
            <button
              type="button"
              title="Adicionar horário"
              disabled={disabled}
              onClick={() => onChange(withStartTime(draft, ADD_TIME_START))}
              className={detailButton}
            >
              <PlusIcon className="h-3 w-3" />
            </button>
          )}
          <span aria-hidden="true">·</span>
          <span {...control} className="relative">
            <button
              type="button"
              disabled={disabled}
              aria-expanded={popover === 'category'}
              onClick={() => props.onTogglePopover('category')}
              className={detailButton}
            >
              {draft.group}
            </button>
            {popover === 'category' && (
              <div ref={revealPanel} className={`${popoverPanel} max-h-64 w-56 overflow-y-auto`}>
                <CategoryPicker
                  activeName={draft.group}
                  pendingNames={pendingNames}
                  scopePrefix={`draft-${index}`}
                  onSelect={(name) => onChange({ ...draft, group: name })}
                />
              </div>
            )}
          </span>
          <span aria-hidden="true">·</span>
          <span {...control} className="relative">
            <button
              type="button"
              disabled={disabled}
              aria-expanded={popover === 'duration'}
              onClick={() => props.onTogglePopover('duration')}
              className={detailButton}
            >
              {shortDuration(minutes)}
            </button>
            {popover === 'duration' && (
              <div ref={revealPanel} role="menu" className={`${popoverPanel} grid w-max grid-cols-4 gap-1`}>
                {draftDurations.map((choice) => (
                  <button
                    key={choice}
                    type="button"
                    role="menuitemradio"
                    aria-checked={choice === minutes}
                    onClick={() => onChange(withDuration(draft, choice))}
                    className={`min-w-[3.25rem] whitespace-nowrap rounded-md px-2 py-1 text-xs ${
                      choice === minutes
                        ? 'bg-[#c9a8f5] font-medium text-[#1a1420]'
                        : 'text-gray-300 hover:bg-[#1b2130]'
                    }`}
                  >
                    {shortDuration(choice)}
                  </button>
                ))}
              </div>
            )}
          </span>
        </div>
      </div>
      <button
        type="button"
        title="Remover"
        disabled={disabled}
        onClick={props.onRemove}
        className="h-6 w-6 shrink-0 rounded-md p-1 text-gray-500 opacity-0 transition-opacity hover:bg-[#1b2130] hover:text-gray-200 focus:opacity-100 group-hover/draft:opacity-100 disabled:invisible"
      >
        <CloseIcon className="h-4 w-4" />
      </button>
    </li>
  );
}
