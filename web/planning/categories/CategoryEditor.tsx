// Name, colour and default flag of a category being created or renamed.
import { useEffect, useRef } from 'react';
import { ColorSwatches } from './ColorSwatches';
import type { CategoryColorKey } from './palette';
import { pressKeepsFocus } from './pressKeepsFocus';

export interface CategoryEditorProps {
  nameDraft: string;
  onDraftChange: (name: string) => void;
  color: string | null;
  onPickColor: (key: CategoryColorKey) => void;
  isDefault: boolean;
  /** Without it the default checkbox is not shown. */
  onToggleDefault?: (flag: boolean) => void;
  onCancel: () => void;
  onCommit: () => void;
  commitLabel: string;
  commitDisabled?: boolean;
  placeholder?: string;
}

export function CategoryEditor({
  nameDraft,
  onDraftChange,
  color,
  onPickColor,
  isDefault,
  onToggleDefault,
  onCancel,
  onCommit,
  commitLabel,
  commitDisabled = false,
  placeholder,
}: CategoryEditorProps) {
  const root = useRef<HTMLDivElement>(null);

  // Two frames, so the scroll container has laid out the editor before it is brought to view.
  useEffect(() => {
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() =>
        root.current?.scrollIntoView?.({ block: 'center', behavior: 'smooth' }),
      );
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, []);

  return (
    <div ref={root} {...pressKeepsFocus} className="space-y-2 rounded-md bg-gray-800/60 p-2">
      <input
        autoFocus
        value={nameDraft}
        placeholder={placeholder}
        onChange={(event) => onDraftChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            if (!commitDisabled) onCommit();
          } else if (event.key === 'Escape') {
            event.preventDefault();
            onCancel();
          }
        }}
        className="w-full rounded border border-gray-700 bg-gray-900 px-2 py-1 text-xs text-gray-100 outline-none placeholder:text-gray-500 focus:border-purple-500"
      />
      <ColorSwatches selected={color} onPick={onPickColor} layout="grid" />
      {onToggleDefault && (
        <button
          type="button"
          role="checkbox"
          aria-checked={isDefault}
          onClick={() => onToggleDefault(!isDefault)}
          className="flex items-center gap-2 text-xs text-gray-300 hover:text-gray-100"
        >
          <span
            className={`flex h-3.5 w-3.5 items-center justify-center rounded-sm border ${
              isDefault ? 'border-purple-500 bg-purple-500 text-white' : 'border-gray-600'
            }`}
          >
            {isDefault && <span className="text-[9px] leading-none">✓</span>}
          </span>
          Categoria padrão
        </button>
      )}
      <div className="flex justify-end gap-1.5">
        <button
          type="button"
          onClick={onCancel}
          className="rounded px-2 py-1 text-xs text-gray-400 hover:bg-gray-700 hover:text-gray-200"
        >
          Cancelar
        </button>
        <button
          type="button"
          onClick={onCommit}
          disabled={commitDisabled}
          className="rounded bg-purple-600 px-2 py-1 text-xs font-medium text-white hover:bg-purple-500 disabled:cursor-not-allowed disabled:opacity-40"
        >
          {commitLabel}
        </button>
      </div>
    </div>
  );
}
