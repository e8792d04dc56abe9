// One category group of a section: its header, its rows, the inline add form, and in the backlog
// a drop target that moves a dragged task to the group's category.
import { memo, type DragEvent } from 'react';
import { useTaskDrag } from '../drag/TaskDragProvider';
import { InlineAddForm } from './AddTaskForms';
import { GroupHeader } from './GroupHeader';
import type { TaskListGroup } from './groupTaskListRows';
import type { TaskListSection } from './sectionsCollapsed';
import { useTaskList } from './TaskListContext';
import type { TaskListRow } from './taskListRows';
import { TaskRow } from './TaskRow';

interface TaskGroupProps {
  section: TaskListSection;
  group: TaskListGroup;
  /** A dragged task this group accepts is over it. */
  isDropHover: boolean;
  onDropHover: (categoryId: string | null) => void;
}

function TaskGroupView({ section, group, isDropHover, onDropHover }: TaskGroupProps) {
  const { ui, changes } = useTaskList();
  const { draggingTask, setDraggingTask } = useTaskDrag();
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
      {group.rows.map((row) => (
        <TaskRow key={row.id} row={row} />
      ))}
      {section === 'backlog' && ui.inlineGroup === group.name && <InlineAddForm groupName={group.name} />}
    </div>
  );
}

/** A row draws the same as long as these are the same. */
function sameRow(a: TaskListRow, b: TaskListRow): boolean {
  const sameTimes = a.scheduleId
    ? a.start.getTime() === b.start.getTime() && a.end.getTime() === b.end.getTime()
    : a.end.getTime() - a.start.getTime() === b.end.getTime() - b.start.getTime();
  return (
    a.id === b.id &&
    a.title === b.title &&
    a.type === b.type &&
    a.categoryId === b.categoryId &&
    a.status === b.status &&
    a.taskType === b.taskType &&
    a.comment === b.comment &&
    a.scheduleId === b.scheduleId &&
    sameTimes
  );
}

// Sections are derived at every render, so a group's rows are new objects each time: compare what
// they show, so that a drag hovering over one group does not redraw the others.
export const TaskGroup = memo(
  TaskGroupView,
  (before, after) =>
    before.section === after.section &&
    before.isDropHover === after.isDropHover &&
    before.onDropHover === after.onDropHover &&
    before.group.name === after.group.name &&
    before.group.categoryId === after.group.categoryId &&
    before.group.rows.length === after.group.rows.length &&
    before.group.rows.every((row, index) => {
      const other = after.group.rows[index];
      return other !== undefined && sameRow(row, other);
    }),
);
