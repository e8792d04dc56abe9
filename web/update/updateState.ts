// The page's view of a self-update, and the small rules that turn the framework's reports into it.

export type UpdateState =
  | { kind: 'idle' }
  | { kind: 'downloading'; version: string; progress: number }
  | { kind: 'ready'; version: string }
  | { kind: 'error'; message: string };

/** Whole percent, halves up; −1 when the total is unknown; never past 100. */
export function downloadProgress(downloaded: number, total: number): number {
  if (total <= 0) return -1;
  return Math.min(100, Math.round((downloaded / total) * 100));
}
