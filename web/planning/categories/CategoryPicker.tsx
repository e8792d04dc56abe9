// The category chooser: the store's categories (each editable in place), names that approving
// assistant drafts would create, and an editor to create one. It selects by name; the host
// closes it.
import { useState } from 'react';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import { categoryNameKey } from './categoryNames';
import { CategoryEditor } from './CategoryEditor';
import { CategoryRow, type CategorySize } from './CategoryRow';
import { categoryAccentClass, type CategoryColorKey } from './palette';
import { pressKeepsFocus } from './pressKeepsFocus';
import { useCategoryActions } from './useCategoryActions';

export interface CategoryPickerProps {
  activeName: string;
  onSelect: (name: string) => void;
  size?: CategorySize;
  scopePrefix?: string;
  allowCreate?: boolean;
  /** Names that approving assistant drafts would create. */
  pendingNames?: readonly string[];
}

interface CreateDraft {
  name: string;
  color: CategoryColorKey | null;
  isDefault: boolean;
}

const emptyDraft: CreateDraft = { name: '', color: null, isDefault: false };

export function CategoryPicker({
  activeName,
  onSelect,
  size = 'sm',
  scopePrefix = 'picker',
  allowCreate = true,
  pendingNames = [],
}: CategoryPickerProps) {
  const categories = useCalendarCategories();
  const { commitColor, commitCreate, commitDelete, commitDefault, commitRename } = useCategoryActions();
  const [editingScope, setEditingScope] = useState<string | null>(null);
  const [nameDraft, setNameDraft] = useState('');
  const [creating, setCreating] = useState(false);
  const [draft, setDraft] = useState<CreateDraft>(emptyDraft);

  const known = new Set(categories.map((category) => categoryNameKey(category.name)));
  const pending = [...new Set(pendingNames)].filter((name) => name && !known.has(categoryNameKey(name)));
  const textSize = size === 'md' ? 'text-sm' : 'text-xs';

  const leaveRename = () => {
    setEditingScope(null);
    setNameDraft('');
  };

  const create = () => {
    if (!draft.name.trim()) return;
    const { name, color, isDefault } = draft;
    setCreating(false);
    setDraft(emptyDraft);
    void commitCreate(name, color, isDefault);
  };

  return (
    // However long a name, the chooser stays inside the window: names are cut, whole on hover.
    <div {...pressKeepsFocus} className="max-w-[min(18rem,calc(100vw-2rem))] space-y-0.5">
      {categories.map((category) => {
        const scopeKey = `${scopePrefix}:${category.id}`;
        return (
          <CategoryRow
            key={category.id}
            category={category}
            isActive={category.name === activeName}
            scopeKey={scopeKey}
            editingScope={editingScope}
            nameDraft={nameDraft}
            onDraftChange={setNameDraft}
            onSelect={() => onSelect(category.name)}
            onStartEdit={() => {
              setCreating(false);
              setEditingScope(scopeKey);
              setNameDraft(category.name);
            }}
            onCancelEdit={leaveRename}
            onCommitRename={() => {
              const name = nameDraft;
              leaveRename();
              void commitRename(category.id, name);
            }}
            onPickColor={(key) => void commitColor(category.id, key)}
            onToggleDefault={(flag) => void commitDefault(category.id, flag)}
            onDelete={() => void commitDelete(category.id)}
            size={size}
          />
        );
      })}
      {pending.map((name) => (
        <button
          key={`pending:${name}`}
          type="button"
          onClick={() => onSelect(name)}
          className={`flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left ${textSize} ${
            name === activeName ? 'bg-gray-800 text-gray-100' : 'text-gray-300 hover:bg-gray-800/60'
          }`}
        >
          <span className={`h-2 w-2 shrink-0 rounded-full ${categoryAccentClass(null, name, null)}`} />
          <span className="truncate" title={name}>
            {name}
          </span>
          <span
            title="Ainda não criada — vira categoria ao aprovar"
            className="ml-auto shrink-0 rounded bg-purple-500/20 px-1 text-[10px] text-purple-300"
          >
            nova
          </span>
        </button>
      ))}
      {allowCreate && (
        <>
          {categories.length + pending.length > 0 && <div className="my-1 h-px bg-gray-800" />}
          {creating ? (
            <CategoryEditor
              nameDraft={draft.name}
              onDraftChange={(name) => setDraft((current) => ({ ...current, name }))}
              color={draft.color}
              onPickColor={(key) =>
                setDraft((current) => ({ ...current, color: current.color === key ? null : key }))
              }
              isDefault={draft.isDefault}
              onToggleDefault={(isDefault) => setDraft((current) => ({ ...current, isDefault }))}
              onCancel={() => {
                setCreating(false);
                setDraft(emptyDraft);
              }}
              onCommit={create}
              commitLabel="Criar"
              commitDisabled={!draft.name.trim()}
              placeholder="Nome da categoria"
            />
          ) : (
            <button
              type="button"
              onClick={() => {
                leaveRename();
                setCreating(true);
              }}
              className={`block w-full rounded-md px-2 py-1.5 text-left ${textSize} text-purple-300 hover:bg-gray-800/60`}
            >
              + Nova categoria
            </button>
          )}
        </>
      )}
    </div>
  );
}
