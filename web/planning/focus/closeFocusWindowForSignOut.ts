// The focus window's part in signing out: the root hands it to the account layer, which runs it
// before the session is cleared.
import { taskWindowService } from '../taskWindowService';
import { removeActiveTask } from './activeTask';

export async function closeFocusWindowForSignOut(): Promise<void> {
  try {
    // Removed at every sign-out, before hiding: the focus window's page re-reads it even while
    // hidden, and must neither show the old task again nor time it out for the next user.
    removeActiveTask();
    if (await taskWindowService.isTaskWindowOpen()) await taskWindowService.closeTaskWindow();
  } catch (error) {
    console.error('Error closing task window on logout:', error);
  }
}
