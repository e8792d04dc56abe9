// One category group of a section: its header, its rows, the inline add form, and in the backlog
// a drop target that moves a dragged task to the group's category.
import { memo, useRef, useState, type DragEvent, type FocusEvent } from 'react';
import { useWindowedRows, windowedList } from '../../shell/kit/useWindowedRows';
import { useTaskDrag } from '../drag/TaskDragProvider';
import { InlineAddForm } from './AddTaskForms';
import { GroupHeader } from './GroupHeader';
import type { TaskListGroup } from './groupTaskListRows';
import type { TaskListSection } from './sectionsCollapsed';
import { useTaskList } from './TaskListContext';
import { TaskRow } from './TaskRow';

interface TaskGroupProps {
  section: TaskListSection;
  group: TaskListGroup;
  /** A dragged task this group accepts is over it. */
  isDropHover: boolean;
  /** How many rows the groups above this one hold, for a first guess of where it starts. */
  rowsAbove: number;
  onDropHover: (categoryId: string | null) => void;
}

// A row's height before one has been measured.
const ROW_HEIGHT_ESTIMATE = 50;

function rowIdOf(target: EventTarget | null): string | null {
  return target instanceof Element
    ? (target.closest('[data-task-id]')?.getAttribute('data-task-id') ?? null)
    : null;
}

function TaskGroupView({ section, group, isDropHover, rowsAbove, onDropHover }: TaskGroupProps) {
  const { ui, changes, pendingTitles, viewport } = useTaskList();
  const { draggingTask, setDraggingTask } = useTaskDrag();
  // The row holding the keyboard focus stays drawn when it scrolls out of view.
  const [focusedRow, setFocusedRow] = useState<string | null>(null);
  const dropTarget = section === 'backlog' ? group.categoryId : null;
  const accepts = changes.acceptsCategoryDrop(draggingTask, dropTarget);

  const onDragOver = (event: DragEvent) => {
    if (!accepts) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
    if (!isDropHover) onDropHover(dropTarget);
  };
  const onDragLeave = (event: DragEvent) => {
    if (isDropHover && !event.currentTarget.contains(event.relatedTarget as Node | null)) onDropHover(null);
  };
  const onDrop = (event: DragEvent) => {
    if (!accepts || !draggingTask || !dropTarget) return;
    event.preventDefault();
    event.stopPropagation();
    onDropHover(null);
    setDraggingTask(null);
    changes.moveTaskToCategory(draggingTask, dropTarget);
  };

  const durationRow = ui.durationMenu?.startsWith('row:') ? ui.durationMenu.slice('row:'.length) : null;
  // Rows with something open, the focus or the drag stay drawn wherever they are.
  const pinnedIds = new Set(
    [
      ui.titleEdit?.rowId,
      durationRow,
      ui.categoryMenuRow,
      ui.scheduleMenu?.rowId,
      ui.shownComment,
      draggingTask?.id,
      focusedRow,
    ].filter((id): id is string => typeof id === 'string'),
  );
  const pinned: number[] = [];
  if (pinnedIds.size > 0) group.rows.forEach((row, index) => pinnedIds.has(row.id) && pinned.push(index));
  const list = useRef<HTMLDivElement>(null);
  const windowed = useWindowedRows(
    viewport,
    list,
    group.rows.length,
    'task',
    ROW_HEIGHT_ESTIMATE,
    pinned,
    rowsAbove,
  );

  const onFocus = (event: FocusEvent) => setFocusedRow(rowIdOf(event.target));
  const onBlur = (event: FocusEvent) => {
    if (rowIdOf(event.relatedTarget) !== rowIdOf(event.target)) setFocusedRow(null);
  };

  const rowOf = (index: number) => {
    const row = group.rows[index]!;
    const schedule = ui.scheduleMenu?.rowId === row.id ? ui.scheduleMenu : null;
    return (
      <TaskRow
        key={row.id}
        row={row}
        pendingTitle={pendingTitles.get(row.id)}
        titleEdit={ui.titleEdit?.rowId === row.id ? ui.titleEdit.text : null}
        durationOpen={durationRow === row.id}
        categoryOpen={ui.categoryMenuRow === row.id}
        scheduleMenu={schedule}
        commentShown={ui.shownComment === row.id}
        dragged={draggingTask?.id === row.id}
        windowRow={pinnedIds.has(row.id) ? 'pinned' : 'plain'}
      />
    );
  };

  return (
    <div
      data-testid="task-group"
      data-group={group.name}
      onDragOver={onDragOver}
      onDragLeave={onDragLeave}
      onDrop={onDrop}
      className={`group/group rounded-lg py-0.5 transition-colors ${isDropHover ? 'bg-purple-500/10' : ''}`}
    >
      <GroupHeader section={section} group={group} />
      <div ref={list} onFocus={onFocus} onBlur={onBlur}>
        {windowedList(windowed, rowOf)}
      </div>
      {section === 'backlog' && ui.inlineGroup === group.name && <InlineAddForm groupName={group.name} />}
    </div>
  );
}

// A task that did not change keeps its row object: a group whose rows are the same objects draws
// the same, so a drag over one group or a change to one task redraws only that group. Only the
// rows near the view are drawn; gaps of their height stand for the others.
export const TaskGroup = memo(
  TaskGroupView,
  (before, after) =>
    before.section === after.section &&
    before.isDropHover === after.isDropHover &&
    before.rowsAbove === after.rowsAbove &&
    before.onDropHover === after.onDropHover &&
    before.group.name === after.group.name &&
    before.group.categoryId === after.group.categoryId &&
    before.group.rows.length === after.group.rows.length &&
    before.group.rows.every((row, index) => row === after.group.rows[index]),
);
