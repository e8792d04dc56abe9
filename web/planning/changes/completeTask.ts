// Marks a task completed (stamped now) or open again; only its id and status are sent.
import type { Task } from '../data/records';
import { taskService } from '../data/taskService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export type CompletionStatus = 'Completed' | 'ToDo';

export const completionMessages: Record<CompletionStatus, string> = {
  Completed: 'Não foi possível concluir a tarefa.',
  ToDo: 'Não foi possível reabrir a tarefa.',
};

export function completeTaskSteps(
  store: Pick<ChangeStore, 'applyTaskPatch'>,
  task: Pick<Task, 'id' | 'status' | 'conclusionDate'>,
  status: CompletionStatus,
): ChangeSteps<unknown> {
  const previous = { status: task.status, conclusionDate: task.conclusionDate };
  return {
    apply: () =>
      store.applyTaskPatch(task.id, {
        status,
        conclusionDate: status === 'Completed' ? new Date().toISOString() : null,
      }),
    revert: () => store.applyTaskPatch(task.id, previous),
    request: () => taskService.updateTaskStatus(task.id, status),
  };
}
