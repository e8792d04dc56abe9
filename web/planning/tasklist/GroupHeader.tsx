// A category group's header: its colour (a popover for a category), its name (renamed in place
// for a category), its completed/total count, and in the backlog the quick add button.
import { useRef } from 'react';
import { PlusIcon } from '../../shell/kit';
import { CategoryColorChip } from '../categories/CategoryColorChip';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import { categoryAccentClass } from '../categories/palette';
import { isTempId } from '../data/tempIds';
import type { TaskListGroup } from './groupTaskListRows';
import type { TaskListSection } from './sectionsCollapsed';
import { useTaskList } from './TaskListContext';
import { useCategoryRename } from './useCategoryRename';

interface GroupHeaderProps {
  section: TaskListSection;
  group: TaskListGroup;
}

export function GroupHeader({ section, group }: GroupHeaderProps) {
  const categories = useCalendarCategories();
  const { ui, changes } = useTaskList();
  const rename = useCategoryRename(section);
  const cancelled = useRef(false);
  const category = group.categoryId
    ? categories.find((candidate) => candidate.id === group.categoryId)
    : undefined;
  const categoryId = group.categoryId && !isTempId(group.categoryId) ? group.categoryId : null;
  const renaming = categoryId !== null && rename.isOpen(categoryId);
  const completed = group.rows.filter((row) => row.status === 'Completed').length;
  const inlineOpen = section === 'backlog' && ui.inlineGroup === group.name;

  return (
    <div className="group/header flex min-h-7 flex-wrap items-center gap-x-2 px-2">
      {categoryId ? (
        <CategoryColorChip
          categoryId={categoryId}
          name={group.name}
          color={category?.color}
          size="md"
          onPickColor={(key) => changes.setCategoryColor(categoryId, key)}
        />
      ) : (
        <span className={`h-2 w-2 shrink-0 rounded-full ${categoryAccentClass(null, group.name, null)}`} />
      )}
      {renaming ? (
        <input
          autoFocus
          aria-label="Nome da categoria"
          value={ui.categoryRename?.name ?? ''}
          onChange={(event) => rename.type(event.target.value)}
          onFocus={() => (cancelled.current = false)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') event.currentTarget.blur();
            if (event.key === 'Escape') {
              event.preventDefault();
              cancelled.current = true;
              rename.cancel();
            }
          }}
          onBlur={() => {
            if (!cancelled.current) rename.commit(categoryId);
          }}
          className="min-w-0 max-w-[160px] rounded border border-gray-700 bg-gray-950 px-1.5 py-0.5 text-xs font-semibold text-gray-100 outline-none focus:border-purple-500"
        />
      ) : categoryId ? (
        <button
          type="button"
          title="Clique para renomear a categoria"
          onClick={() => rename.start(categoryId, category?.name ?? group.name)}
          className="min-w-0 truncate text-xs font-semibold text-gray-200 hover:text-white"
        >
          {group.name}
        </button>
      ) : (
        <span className="min-w-0 truncate text-xs font-semibold text-gray-200">{group.name}</span>
      )}
      {renaming ? (
        ui.categoryRename?.error ? (
          <span
            role="alert"
            className="order-last basis-full pb-1 pl-4 text-[11px] leading-tight text-red-400"
          >
            {ui.categoryRename.error}
          </span>
        ) : null
      ) : (
        <span className="text-[11px] tabular-nums text-gray-500">
          {completed}/{group.rows.length}
        </span>
      )}
      {section === 'backlog' && !inlineOpen && (
        <button
          type="button"
          title="Adicionar tarefa rápida"
          aria-label="Adicionar tarefa rápida"
          onClick={() => ui.setInlineGroup(group.name)}
          className="ml-auto rounded p-0.5 text-gray-500 opacity-0 transition-opacity hover:bg-gray-800 hover:text-gray-200 focus:opacity-100 group-hover/group:opacity-100"
        >
          <PlusIcon className="h-3.5 w-3.5" />
        </button>
      )}
    </div>
  );
}
