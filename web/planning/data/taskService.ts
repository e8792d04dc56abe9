import { z } from 'zod';
import { apiClient } from '../../account/apiClient';
import { audioService } from '../../shell/notifications/audioService';
import { notificationService } from '../../shell/notifications/notificationService';
import { withFixedError } from './failure';
import { readRecordList } from './recordList';
import { taskSchema, taskStatusSchema, type Task, type TaskCreateItem, type TaskStatus } from './records';
import { idSegment } from './servicePath';

// What PATCH /tasks/{id} answers. A task without an estimate answers null, and the change is
// stored all the same, so null is accepted rather than reported as a failure.
const statusAnswerSchema = z.object({
  id: z.string().uuid(),
  title: z.string(),
  group: z.string(),
  estimate: z.number().nullable().optional(),
  status: taskStatusSchema,
  createdAt: z.string(),
  updatedAt: z.string(),
});
export type TaskStatusAnswer = z.infer<typeof statusAnswerSchema>;

export type TaskChanges = Partial<Pick<Task, 'title' | 'group' | 'categoryId' | 'estimate' | 'type'>>;

/** The cue (and, when the page is in the background, the notification) of a completed task. */
export function celebrateCompletion(): void {
  void audioService.playTaskCompleted();
  if (!document.hasFocus()) {
    void notificationService.notify({ title: 'Tarefa concluída', body: 'Mais uma fora da lista.' });
  }
}

export const taskService = {
  createTasks(items: TaskCreateItem[]): Promise<string[]> {
    return withFixedError('Error creating tasks:', 'Failed to create tasks', async () => {
      const { data } = await apiClient.post<unknown>('/tasks', { tasks: items });
      return z
        .array(z.object({ id: z.string() }).passthrough())
        .parse(data)
        .map((task) => task.id);
    });
  },

  getTasksWithSchedules(): Promise<Task[]> {
    return withFixedError(
      'Error fetching tasks with schedules:',
      'Failed to fetch tasks with schedules',
      async () => readRecordList((await apiClient.get<unknown>('/tasks/schedules')).data, taskSchema, 'task'),
    );
  },

  updateTaskStatus(id: string, status: TaskStatus): Promise<TaskStatusAnswer> {
    return withFixedError('Error updating task status:', 'Failed to update task status', async () => {
      const body = { status: taskStatusSchema.parse(status) };
      const { data } = await apiClient.patch<unknown>(`/tasks/${idSegment(id)}`, body);
      // Once the backend has taken the completion: a refused one is no success to cheer.
      if (status === 'Completed') celebrateCompletion();
      return statusAnswerSchema.parse(data);
    });
  },

  updateTask(id: string, changes: TaskChanges): Promise<unknown> {
    return withFixedError('Error updating task:', 'Failed to update task', async () => {
      return (await apiClient.put<unknown>(`/tasks/${idSegment(id)}`, changes)).data;
    });
  },

  deleteTask(id: string): Promise<void> {
    return withFixedError('Error deleting task:', 'Failed to delete task', async () => {
      await apiClient.delete(`/tasks/${idSegment(id)}`);
    });
  },
};
