// The focus window's part in signing out: the root hands it to the account layer, which runs it
// before the session is cleared.
import { taskWindowService } from '../taskWindowService';
import { ACTIVE_TASK_KEY } from './activeTask';

export async function closeFocusWindowForSignOut(): Promise<void> {
  try {
    if (await taskWindowService.isTaskWindowOpen()) {
      // Removed before hiding, so the focus window never shows the old task again.
      localStorage.removeItem(ACTIVE_TASK_KEY);
      await taskWindowService.closeTaskWindow();
    }
  } catch (error) {
    console.error('Error closing task window on logout:', error);
  }
}
