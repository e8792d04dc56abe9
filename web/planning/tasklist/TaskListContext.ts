// What every piece of the task list shares: the open items, the actions, and the few derived
// values the rows draw with. Drag hovering stays out of it, so hovering redraws only one group.
// Rows read a second context that never changes while the list lives (only the selected day moves
// it), so typing in a form or opening a menu does not redraw them.
import { createContext, useContext } from 'react';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';
import type { DraggingTask } from '../drag/TaskDragProvider';
import type { PendingTitles } from './pendingTitles';
import type { AddTaskFlow } from './useAddTask';
import type { TaskListChanges } from './useTaskListChanges';
import type { TaskListUi, TaskListUiSetters } from './useTaskListUi';
import type { TaskRowActions } from './useTaskRowActions';

export interface TaskListContextValue {
  ui: TaskListUi;
  rowActions: TaskRowActions;
  changes: TaskListChanges;
  addTask: AddTaskFlow;
  pendingTitles: PendingTitles;
  /** The selected day at 00:00: rows show times on it and dates elsewhere. */
  selectedDay: Date;
  /** The drag record of a row's task, or null when it cannot be dragged. */
  draggingTaskFor: (taskId: string) => DraggingTask | null;
  /** Ends a drag wherever it was dropped. */
  endDrag: () => void;
  /** The list's scrolling body, which tells the groups what is in view. */
  viewport: ScrollViewport;
}

export interface TaskRowTools {
  ui: TaskListUiSetters;
  rowActions: TaskRowActions;
  changes: TaskListChanges;
  selectedDay: Date;
  draggingTaskFor: (taskId: string) => DraggingTask | null;
  endDrag: () => void;
  setDraggingTask: (task: DraggingTask | null) => void;
}

export const TaskListContext = createContext<TaskListContextValue | null>(null);

export function useTaskList(): TaskListContextValue {
  const value = useContext(TaskListContext);
  if (!value) throw new Error('useTaskList must be used within a TaskList');
  return value;
}

export const TaskRowToolsContext = createContext<TaskRowTools | null>(null);

export function useTaskRowTools(): TaskRowTools {
  const value = useContext(TaskRowToolsContext);
  if (!value) throw new Error('useTaskRowTools must be used within a TaskList');
  return value;
}
