// "Concluir tarefa": the status is stored first, and only then does the record say completed and
// the main window hear of it, so its refetch reads the new status.
import { useCallback, useRef, useState } from 'react';
import { eventService } from '../../shell/events/eventService';
import { NotFoundError } from '../data/failure';
import { celebrateCompletion, taskService } from '../data/taskService';
import { isTempId } from '../data/tempIds';
import { taskWindowService } from '../taskWindowService';
import { writeActiveTask, type ActiveTaskData } from './activeTask';
import { countdownKey } from './focusTimer';
import { findNextTask, type NextTaskInfo } from './nextTask';

/** The completion events go out no sooner than this after the press. */
export const COMPLETION_EVENT_DELAY_MS = 600;

const GOOGLE_PREFIX = 'google-';

type Storing = 'stored' | 'local' | 'refused';

// Records that are no task of the backend (a Google event, a free-standing event the backend
// answers 404 for) complete on this page alone; an id the backend has not given yet cannot.
async function storeCompletion(id: string): Promise<Storing> {
  if (id === '') return 'local';
  if (isTempId(id)) return 'refused';
  if (id.startsWith(GOOGLE_PREFIX)) {
    celebrateCompletion();
    return 'local';
  }
  try {
    await taskService.updateTaskStatus(id, 'Completed');
    return 'stored';
  } catch (error) {
    if (!(error instanceof NotFoundError)) return 'refused';
    celebrateCompletion();
    return 'local';
  }
}

async function findNext(completedId: string): Promise<NextTaskInfo | null> {
  try {
    return findNextTask(await taskService.getTasksWithSchedules(), completedId, new Date());
  } catch (error) {
    console.error('Error finding next task:', error);
    return null;
  }
}

const delay = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function announceCompletion(
  completed: ActiveTaskData,
  pressedAt: number,
  offer: (next: NextTaskInfo) => void,
): Promise<void> {
  await delay(Math.max(0, pressedAt + COMPLETION_EVENT_DELAY_MS - Date.now()));
  try {
    await eventService.emitTaskCompleted(completed.id, completed.title);
    await eventService.emitTaskStatusChanged(completed.id, completed.title, 'Completed');
    if (!completed.id) return;
    const next = await findNext(completed.id);
    if (next) offer(next);
    else await taskWindowService.closeTaskWindow();
  } catch (error) {
    console.error('Error emitting task completion events:', error);
  }
}

export interface TaskCompletion {
  completing: boolean;
  /** Set when the completion of the countdown shown could not be stored. */
  failed: boolean;
  complete(): Promise<void>;
}

export function useTaskCompletion(
  record: ActiveTaskData | null,
  show: (record: ActiveTaskData) => void,
  offer: (next: NextTaskInfo) => void,
): TaskCompletion {
  const [completing, setCompleting] = useState(false);
  const [failedFor, setFailedFor] = useState<string | null>(null);
  const underWay = useRef(false);

  const complete = useCallback(async () => {
    if (!record || underWay.current) return;
    underWay.current = true;
    setCompleting(true);
    setFailedFor(null);
    const pressedAt = Date.now();
    let completed: ActiveTaskData | null = null;
    try {
      if ((await storeCompletion(record.id)) === 'refused') {
        setFailedFor(countdownKey(record));
        return;
      }
      completed = {
        ...record,
        status: 'Completed',
        progress: 100,
        completed_at: new Date().toISOString(),
      };
      writeActiveTask(completed);
      show(completed);
    } catch (error) {
      console.error('Error completing task:', error);
      completed = null;
    } finally {
      underWay.current = false;
      setCompleting(false);
    }
    if (completed) await announceCompletion(completed, pressedAt, offer);
  }, [record, show, offer]);

  const failed = record !== null && failedFor === countdownKey(record);
  return { completing, failed, complete };
}
