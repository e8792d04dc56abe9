// One category group of a section: its header, its rows, the inline add form, and in the backlog
// a drop target that moves a dragged task to the group's category.
import { memo, type DragEvent } from 'react';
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

// Groups are derived at every render, but a task that did not change keeps its row object: a group
// whose rows are the same objects draws the same, so a drag over one group or a change to one
// task redraws only that group.
export const TaskGroup = memo(
  TaskGroupView,
  (before, after) =>
    before.section === after.section &&
    before.isDropHover === after.isDropHover &&
    before.onDropHover === after.onDropHover &&
    before.group.name === after.group.name &&
    before.group.categoryId === after.group.categoryId &&
    before.group.rows.length === after.group.rows.length &&
    before.group.rows.every((row, index) => row === after.group.rows[index]),
);
