// One category in a list: chosen by a click, renamed in place, deleted after a confirmation.
import { useState } from 'react';
import { PencilIcon, TrashIcon } from '../../shell/kit';
import type { Category } from '../data/records';
import { isTempId } from '../data/tempIds';
import { CategoryEditor } from './CategoryEditor';
import { categoryAccentClass, type CategoryColorKey } from './palette';
import { pressKeepsFocus } from './pressKeepsFocus';

export type CategorySize = 'sm' | 'md';

export interface CategoryRowProps {
  category: Category;
  isActive: boolean;
  scopeKey: string;
  editingScope: string | null;
  nameDraft: string;
  onDraftChange: (name: string) => void;
  onSelect: () => void;
  onStartEdit: () => void;
  onCancelEdit: () => void;
  onCommitRename: () => void;
  onPickColor: (key: CategoryColorKey) => void;
  onToggleDefault: (flag: boolean) => void;
  /** Without it the row offers no deletion. */
  onDelete?: () => void;
  size?: CategorySize;
}

const sizes = {
  sm: { text: 'text-xs', dot: 'h-2 w-2', pad: 'px-2 py-1.5' },
  md: { text: 'text-sm', dot: 'h-2.5 w-2.5', pad: 'px-2.5 py-2' },
} as const;

const iconButton =
  'shrink-0 rounded p-1 text-gray-500 opacity-0 transition-opacity hover:bg-gray-700 hover:text-gray-200 focus:opacity-100 group-hover/category:opacity-100';

export function CategoryRow({
  category,
  isActive,
  scopeKey,
  editingScope,
  nameDraft,
  onDraftChange,
  onSelect,
  onStartEdit,
  onCancelEdit,
  onCommitRename,
  onPickColor,
  onToggleDefault,
  onDelete,
  size = 'sm',
}: CategoryRowProps) {
  const [confirming, setConfirming] = useState(false);
  const isEditing = editingScope === scopeKey;
  if (isEditing && confirming) setConfirming(false);
  // Until the backend has given its id, the category can be chosen but not changed.
  const saved = !isTempId(category.id);
  const look = sizes[size];

  if (confirming && onDelete) {
    return (
      <div
        {...pressKeepsFocus}
        className={`rounded-md bg-gray-800/60 ${look.pad} ${look.text} text-gray-300`}
      >
        <p className="mb-1.5 line-clamp-3 [overflow-wrap:anywhere]" title={category.name}>
          Excluir <strong className="font-semibold text-gray-100">{category.name}</strong>?
        </p>
        <div className="flex justify-end gap-1.5">
          <button
            type="button"
            onClick={() => setConfirming(false)}
            className="rounded px-2 py-1 text-xs text-gray-400 hover:bg-gray-700 hover:text-gray-200"
          >
            Cancelar
          </button>
          <button
            type="button"
            onClick={() => {
              setConfirming(false);
              onDelete();
            }}
            className="rounded bg-red-600 px-2 py-1 text-xs font-medium text-white hover:bg-red-500"
          >
            Excluir
          </button>
        </div>
      </div>
    );
  }

  if (isEditing) {
    return (
      <CategoryEditor
        nameDraft={nameDraft}
        onDraftChange={onDraftChange}
        color={category.color ?? null}
        onPickColor={onPickColor}
        isDefault={category.isDefault}
        onToggleDefault={onToggleDefault}
        onCancel={onCancelEdit}
        onCommit={onCommitRename}
        commitLabel="Salvar"
      />
    );
  }

  return (
    <div
      {...pressKeepsFocus}
      className={`group/category flex items-center gap-0.5 rounded-md ${isActive ? 'bg-gray-800' : 'hover:bg-gray-800/60'}`}
    >
      <button
        type="button"
        onClick={onSelect}
        aria-current={isActive || undefined}
        className={`flex min-w-0 flex-1 items-center gap-2 text-left ${look.pad} ${look.text} ${
          isActive ? 'text-gray-100' : 'text-gray-300'
        }`}
      >
        <span
          className={`shrink-0 rounded-full ${look.dot} ${categoryAccentClass(category.id, category.name, category.color)}`}
        />
        <span className="truncate" title={category.name}>
          {category.name}
        </span>
        {category.isDefault && (
          <span title="Categoria padrão" aria-label="Categoria padrão" className="shrink-0 text-yellow-400">
            ★
          </span>
        )}
      </button>
      {saved && (
        <button
          type="button"
          title="Editar categoria"
          aria-label="Editar categoria"
          onClick={onStartEdit}
          className={iconButton}
        >
          <PencilIcon className="h-3 w-3" />
        </button>
      )}
      {saved && onDelete && (
        <button
          type="button"
          title="Excluir categoria"
          aria-label="Excluir categoria"
          onClick={() => setConfirming(true)}
          className={`${iconButton} hover:text-red-400`}
        >
          <TrashIcon className="h-3 w-3" />
        </button>
      )}
    </div>
  );
}
