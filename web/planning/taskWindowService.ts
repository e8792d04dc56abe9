// Page-side wrappers of the focus window's native commands. None of them rejects: a failure is
// logged and the caller carries on (a closed check reads as "not open").
import { z } from 'zod';
import { bridge } from '../shell/bridge';

/** What the focus window is opened for. Minutes are whole numbers. */
export interface TaskWindowInfo {
  taskTitle: string;
  /** Minutes left, at least 0. */
  timeRemaining: number;
  /** Percent done, 0..100. */
  progress: number;
  /** Category name of the task. */
  eventType: string;
}

const openAnswerSchema = z.boolean();

export const taskWindowService = {
  async openTaskWindow(info: TaskWindowInfo): Promise<void> {
    try {
      await bridge.invoke('open_task_window', {
        taskData: {
          title: info.taskTitle,
          time_remaining: info.timeRemaining,
          progress: info.progress,
          event_type: info.eventType,
        },
      });
    } catch (error) {
      console.error('Error opening task window:', error);
    }
  },

  async closeTaskWindow(): Promise<void> {
    try {
      await bridge.invoke('close_task_window');
    } catch (error) {
      console.error('Error closing task window:', error);
    }
  },

  async isTaskWindowOpen(): Promise<boolean> {
    try {
      return openAnswerSchema.parse(await bridge.invoke('is_task_window_open'));
    } catch (error) {
      console.error('Error checking task window status:', error);
      return false;
    }
  },

  async resizeTaskWindow(width: number, height: number): Promise<void> {
    try {
      await bridge.invoke('resize_task_window', { width, height });
    } catch (error) {
      console.error('Error resizing task window:', error);
    }
  },
};
