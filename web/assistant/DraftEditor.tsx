// The assistant's proposed tasks, corrected by the user before they are approved or rejected.
import { useState } from 'react';
import { useCalendarCategories } from '../planning/data/CalendarDataProvider';
import { SpinnerIcon } from '../shell/kit';
import type { TaskDraft } from './conversationRecords';
import { sortDrafts } from './draftEdits';
import { DRAFT_CONTROL_ATTRIBUTE, DraftRow, type DraftPopover } from './DraftRow';
import { usePressOutside } from '../shell/kit/usePressOutside';

/** A press on a row's control (the field, its popover) leaves the open popover to that control. */
function isInsideDraftControl(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(`[${DRAFT_CONTROL_ATTRIBUTE}]`) !== null;
}

export interface DraftEditorProps {
  initialDrafts: readonly TaskDraft[];
  onApprove: (drafts: TaskDraft[]) => void | Promise<void>;
  onDiscard: () => void;
  /** The user removed the last draft. */
  onAllRemoved?: () => void;
  disabled?: boolean;
  approveLabel?: string;
  approvingLabel?: string;
}

interface Row {
  key: number;
  draft: TaskDraft;
}

interface OpenPopover {
  key: number;
  kind: DraftPopover;
}

export function DraftEditor({
  initialDrafts,
  onApprove,
  onDiscard,
  onAllRemoved,
  disabled = false,
  approveLabel = 'Aprovar',
  approvingLabel = 'Aprovando…',
}: DraftEditorProps) {
  const categories = useCalendarCategories();
  // Taken once: later changes of the message's drafts do not reach an open editor.
  const [rows, setRows] = useState<Row[]>(() =>
    sortDrafts(initialDrafts).map((draft, key) => ({ key, draft })),
  );
  const [busy, setBusy] = useState(false);
  const [popover, setPopover] = useState<OpenPopover | null>(null);
  const inactive = disabled || busy;

  usePressOutside(popover !== null, isInsideDraftControl, () => setPopover(null), {
    event: 'pointerdown',
    capture: false,
    escape: false,
  });

  const approve = async () => {
    if (inactive || rows.length === 0) return;
    setBusy(true);
    try {
      await onApprove(rows.map((row) => row.draft));
    } catch {
      // The conversation state reports a failed approval and gives the drafts back itself.
    } finally {
      setBusy(false);
    }
  };

  if (rows.length === 0) {
    return <p className="mt-2 text-xs text-gray-500">Todas as tarefas foram removidas.</p>;
  }

  const pendingNames = rows.map((row) => row.draft.group);
  return (
    <div className="mt-2 rounded-2xl border border-[#1b2130] bg-[#0c111c] p-2">
      <p className="px-2 pb-1 pt-0.5 text-[11px] text-gray-500">
        <span className="uppercase tracking-wide text-gray-400">Encaixado no seu dia ·</span>{' '}
        <span>precisa da sua confirmação</span>
      </p>
      <ul>
        {rows.map((row, index) => (
          <DraftRow
            key={row.key}
            draft={row.draft}
            index={index}
            categories={categories}
            pendingNames={pendingNames}
            popover={popover?.key === row.key ? popover.kind : null}
            disabled={inactive}
            onChange={(draft) => {
              setRows((list) =>
                list.map((other) => (other.key === row.key ? { key: row.key, draft } : other)),
              );
              setPopover(null);
            }}
            onTogglePopover={(kind) =>
              setPopover((open) =>
                open?.key === row.key && open.kind === kind ? null : { key: row.key, kind },
              )
            }
            onRemove={() => {
              const left = rows.filter((other) => other.key !== row.key);
              setRows(left);
              if (left.length === 0) onAllRemoved?.();
            }}
          />
        ))}
      </ul>
      <div className="flex items-center gap-2 px-2 pb-1 pt-2">
        <button
          type="button"
          disabled={inactive}
          onClick={() => void approve()}
          className="inline-flex items-center gap-1.5 rounded-full bg-[#c9a8f5] px-4 py-1.5 text-xs font-semibold text-[#1a1420] transition-opacity hover:opacity-90 disabled:opacity-50"
        >
          {busy && <SpinnerIcon className="h-3.5 w-3.5" />}
          {busy ? approvingLabel : approveLabel}
        </button>
        <button
          type="button"
          disabled={inactive}
          onClick={onDiscard}
          className="rounded-full px-3 py-1.5 text-xs text-gray-400 transition-colors hover:bg-[#1b2130] hover:text-gray-200 disabled:opacity-50"
        >
          Rejeitar
        </button>
      </div>
    </div>
  );
}
