// The two forms that type new tasks into the backlog: one under a group (its category is the
// group's) and one at the end of the backlog (the category is chosen). They share the typed task.
import { memo, useEffect, useMemo, useRef } from 'react';
import { ChevronDownIcon, CloseIcon, PlusIcon } from '../../shell/kit';
import { CategoryColorChip } from '../categories/CategoryColorChip';
import { CategoryPicker } from '../categories/CategoryPicker';
import { categoriesAndTasks, useCalendarData } from '../data/CalendarDataProvider';
import type { Task } from '../data/records';
import { useTitleLimit } from '../data/titleLimit';
import { DurationMenuItems } from '../../shell/kit/DurationMenu';
import { durationLabel } from '../../shell/kit/duration';
import { FloatingMenu } from './FloatingMenu';
import { useTaskList } from './TaskListContext';
import type { DurationMenuKey } from './useTaskListUi';

function TypedTaskField({ categoryName }: { categoryName: string }) {
  const { ui, addTask } = useTaskList();
  const titleLimit = useTitleLimit();
  return (
    <input
      autoFocus
      {...titleLimit}
      value={ui.typedTask.name}
      placeholder="Nome da nova tarefa..."
      onFocus={addTask.onFieldFocus}
      onBlur={addTask.onFieldBlur}
      onChange={(event) => ui.setTypedTask((current) => ({ ...current, name: event.target.value }))}
      onKeyDown={(event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          addTask.create(categoryName);
        } else if (event.key === 'Escape') {
          event.preventDefault();
          addTask.discard();
        }
      }}
      className="min-w-0 flex-1 bg-transparent text-sm text-gray-100 outline-none placeholder:text-gray-500"
    />
  );
}

function DurationButton({ menuKey, opensUp }: { menuKey: DurationMenuKey; opensUp: boolean }) {
  const { ui } = useTaskList();
  const button = useRef<HTMLButtonElement>(null);
  const { typedTask } = ui;
  const open = ui.durationMenu === menuKey;
  return (
    <>
      <button
        ref={button}
        type="button"
        data-estimate-button=""
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => ui.setOpenMenu(open ? null : { kind: 'duration', key: menuKey })}
        className="flex shrink-0 items-center gap-0.5 rounded px-1 py-0.5 text-[11px] text-gray-400 hover:bg-gray-800 hover:text-gray-200"
      >
        {durationLabel(typedTask.type, typedTask.estimate)}
        <ChevronDownIcon className="h-3 w-3" />
      </button>
      {open && (
        <FloatingMenu
          anchor={button}
          menuClass="estimate-dropdown"
          align={opensUp ? 'right' : 'left'}
          prefer={opensUp ? 'above' : 'below'}
          minWidth={100}
        >
          <DurationMenuItems
            look="list"
            current={typedTask.type === 'quick' ? 'quick' : typedTask.estimate}
            onChoose={(type, minutes) => {
              ui.setTypedTask((current) => ({ ...current, estimate: minutes, type }));
              ui.setOpenMenu(null);
            }}
          />
        </FloatingMenu>
      )}
    </>
  );
}

export function InlineAddForm({ groupName }: { groupName: string }) {
  return (
    <div className="mx-2 mb-1 flex items-center gap-2 rounded-md border border-gray-700/60 bg-gray-900 px-2 py-1.5">
      <TypedTaskField categoryName={groupName} />
      <DurationButton menuKey={`inline:${groupName}`} opensUp />
    </div>
  );
}

/** Every distinct group name of the tasks, for the category chooser. */
function groupNames(tasks: readonly Task[]): string[] {
  return [...new Set(tasks.map((task) => task.group).filter(Boolean))].sort();
}

export function BottomAddForm() {
  const { categories, tasks } = useCalendarData(categoriesAndTasks);
  const { ui, addTask, changes } = useTaskList();
  const categoryButton = useRef<HTMLButtonElement>(null);
  const form = useRef<HTMLDivElement>(null);
  const pendingNames = useMemo(() => groupNames(tasks), [tasks]);
  // Opened at the end of a long backlog, the whole form comes into view, not just its field.
  useEffect(() => {
    form.current?.scrollIntoView?.({ block: 'nearest' });
  }, []);
  const chosen = categories.find((category) => category.name === ui.bottomCategory);
  return (
    <div ref={form} className="mx-2 mt-1 rounded-md border border-gray-700/60 bg-gray-900 px-2 py-1.5">
      <div className="flex items-center gap-2">
        <TypedTaskField categoryName={ui.bottomCategory} />
        <button
          type="button"
          title="Cancelar"
          aria-label="Cancelar"
          onMouseDown={(event) => event.preventDefault()}
          onClick={addTask.cancelBottom}
          className="shrink-0 rounded p-0.5 text-gray-500 hover:bg-gray-800 hover:text-gray-200"
        >
          <CloseIcon className="h-3.5 w-3.5" />
        </button>
      </div>
      <div className="mt-1 flex items-center gap-1.5 text-[11px] text-gray-500">
        <DurationButton menuKey="bottom" opensUp={false} />
        <span>•</span>
        <CategoryColorChip
          categoryId={chosen?.id}
          name={ui.bottomCategory}
          color={chosen?.color}
          align="right"
          onPickColor={(key) => chosen && changes.setCategoryColor(chosen.id, key)}
        />
        <button
          ref={categoryButton}
          type="button"
          data-manual-group-button=""
          title="Selecionar categoria"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => ui.setOpenMenu(ui.bottomCategoryMenuOpen ? null : { kind: 'bottomCategory' })}
          className="flex items-center gap-0.5 rounded px-1 py-0.5 text-gray-400 hover:bg-gray-800 hover:text-gray-200"
        >
          <span className="max-w-[80px] truncate">{ui.bottomCategory}</span>
          <ChevronDownIcon className="h-3 w-3" />
        </button>
      </div>
      {ui.bottomCategoryMenuOpen && (
        <FloatingMenu
          anchor={categoryButton}
          menuClass="manual-group-dropdown"
          align="right"
          minWidth={180}
          maxHeight={240}
        >
          <CategoryPicker
            activeName={ui.bottomCategory}
            scopePrefix="manual"
            pendingNames={pendingNames}
            onSelect={(name) => {
              ui.setBottomCategory(name);
              ui.setOpenMenu(null);
            }}
          />
        </FloatingMenu>
      )}
    </div>
  );
}

export const NewTaskButton = memo(function NewTaskButton({ onOpen }: { onOpen: () => void }) {
  return (
    <button
      type="button"
      title="Criar nova tarefa"
      onClick={onOpen}
      className="mx-2 mt-1 flex w-[calc(100%-1rem)] items-center gap-1.5 rounded-md px-2 py-1.5 text-sm text-gray-400 hover:bg-gray-800/60 hover:text-gray-200"
    >
      <PlusIcon className="h-3.5 w-3.5" />
      Nova tarefa
    </button>
  );
});
