// The task being dragged and the week grid's drop preview. The browser's drag data carry only
// the task id; everything else the drop targets need travels here.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';

export const TASK_DRAG_MIME = 'application/x-velunta-task';

export interface DraggingTask {
  id: string;
  title: string;
  categoryId: string | null;
  group: string;
  estimateMinutes: number;
  scheduleId: string | null;
  scheduleDurationMs: number | null;
}

export interface DragPreview {
  date: Date;
  start: Date;
  end: Date;
}

export interface TaskDragValue {
  draggingTask: DraggingTask | null;
  setDraggingTask: (task: DraggingTask | null) => void;
  dragPreview: DragPreview | null;
  setDragPreview: (preview: DragPreview | null) => void;
}

/** A 1 x 1 transparent GIF, so the browser draws no ghost of its own under the chip. */
export const transparentDragImage: HTMLImageElement | null =
  typeof Image === 'undefined'
    ? null
    : Object.assign(new Image(1, 1), {
        src: 'data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7',
      });

// Where the pointer holds the drag image: this far outside it, the image sits 20,000 px right of
// and below the pointer, off any screen yet inside the window system's 16-bit coordinates. On a
// display without a compositing manager the toolkit draws even a transparent drag image as an
// opaque square of its own, at least 24 px wide; placed there, no one sees it.
export const DRAG_IMAGE_HOLD = -20_000;

/** Gives the drag `transparentDragImage`, so that only the drag state's chip follows the pointer. */
export function hideEngineDragImage(transfer: DataTransfer): void {
  if (transparentDragImage) transfer.setDragImage(transparentDragImage, DRAG_IMAGE_HOLD, DRAG_IMAGE_HOLD);
}

/** The drag record of a task row, with the default lengths of a task without an estimate. */
export function draggingTaskFrom(task: {
  id: string;
  title: string;
  categoryId: string | null;
  group: string;
  type: 'standard' | 'quick';
  estimate: number | null;
  schedule: { id: string; startDate: string; endDate: string } | null;
}): DraggingTask {
  const schedule = task.schedule;
  return {
    id: task.id,
    title: task.title,
    categoryId: task.categoryId ?? null,
    group: task.group,
    estimateMinutes: task.estimate ?? (task.type === 'quick' ? 5 : 30),
    scheduleId: schedule?.id ?? null,
    scheduleDurationMs: schedule
      ? new Date(schedule.endDate).getTime() - new Date(schedule.startDate).getTime()
      : null,
  };
}

const TaskDragContext = createContext<TaskDragValue | null>(null);

export function TaskDragProvider({ children }: { children: ReactNode }) {
  const [draggingTask, setDraggingTaskState] = useState<DraggingTask | null>(null);
  const [dragPreview, setDragPreview] = useState<DragPreview | null>(null);
  const [pointer, setPointer] = useState<{ x: number; y: number } | null>(null);

  const setDraggingTask = useCallback((task: DraggingTask | null) => {
    setDraggingTaskState(task);
    if (!task) {
      setDragPreview(null);
      setPointer(null);
    }
  }, []);

  useEffect(() => {
    if (!draggingTask) return undefined;
    const onDragOver = (event: DragEvent) => setPointer({ x: event.clientX, y: event.clientY });
    document.addEventListener('dragover', onDragOver);
    return () => document.removeEventListener('dragover', onDragOver);
  }, [draggingTask]);

  const value = useMemo(
    () => ({ draggingTask, setDraggingTask, dragPreview, setDragPreview }),
    [draggingTask, setDraggingTask, dragPreview],
  );

  return (
    <TaskDragContext.Provider value={value}>
      {children}
      {draggingTask && !dragPreview && pointer
        ? createPortal(<DragChip title={draggingTask.title} x={pointer.x} y={pointer.y} />, document.body)
        : null}
    </TaskDragContext.Provider>
  );
}

function DragChip({ title, x, y }: { title: string; x: number; y: number }) {
  return (
    <div
      data-testid="task-drag-chip"
      className="pointer-events-none fixed max-w-[200px] -translate-x-1/2 -translate-y-1/2 truncate rounded-md border border-white/10 bg-gray-800/95 px-2 py-1 text-xs text-gray-100 shadow-lg"
      style={{ left: x, top: y, zIndex: 9999 }}
    >
      {title}
    </div>
  );
}

export function useTaskDrag(): TaskDragValue {
  const value = useContext(TaskDragContext);
  if (!value) throw new Error('useTaskDrag must be used within a TaskDragProvider');
  return value;
}
