// A row's category menu: move the task to any category (editable in place) or to a typed name.
import type { RefObject } from 'react';
import { CategoryRow } from '../categories/CategoryRow';
import { useCalendarCategories } from '../data/CalendarDataProvider';
import { FloatingMenu } from './FloatingMenu';
import { useTaskList } from './TaskListContext';
import { useCategoryRename } from './useCategoryRename';

interface RowCategoryMenuProps {
  anchor: RefObject<HTMLElement | null>;
  taskId: string;
  activeName: string;
}

export function RowCategoryMenu({ anchor, taskId, activeName }: RowCategoryMenuProps) {
  const categories = useCalendarCategories();
  const { ui, changes } = useTaskList();
  const rename = useCategoryRename(`task:${taskId}`);
  const move = (name: string) => {
    ui.setOpenMenu(null);
    ui.setNewCategoryText('');
    changes.moveTaskToCategoryName(taskId, name);
  };
  return (
    <FloatingMenu anchor={anchor} menuClass="group-dropdown" align="right" minWidth={180} maxHeight={250}>
      {categories.map((category) => (
        <CategoryRow
          key={category.id}
          category={category}
          isActive={category.name === activeName}
          scopeKey={rename.scopeFor(category.id)}
          editingScope={ui.categoryRename?.scope ?? null}
          nameDraft={ui.categoryRename?.name ?? ''}
          onDraftChange={rename.type}
          onSelect={() => move(category.name)}
          onStartEdit={() => rename.start(category.id, category.name)}
          onCancelEdit={rename.cancel}
          onCommitRename={() => rename.commit(category.id)}
          onPickColor={(key) => changes.setCategoryColor(category.id, key)}
          onToggleDefault={(flag) => changes.setDefaultCategory(category.id, flag)}
          onDelete={() => changes.deleteCategory(category.id)}
        />
      ))}
      {categories.length > 0 && <div className="my-1 h-px bg-gray-800" />}
      <input
        value={ui.newCategoryText}
        placeholder="Nova categoria..."
        onChange={(event) => ui.setNewCategoryText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && ui.newCategoryText.trim()) {
            event.preventDefault();
            move(ui.newCategoryText.trim());
          }
        }}
        className="w-full rounded-md border border-gray-700 bg-gray-950 px-2 py-1 text-xs text-gray-100 outline-none placeholder:text-gray-500 focus:border-purple-500"
      />
    </FloatingMenu>
  );
}
