// Once per mount: ask the feed for a newer release; when there is one, download and install it at
// once and restart. The install normally replaces the process, so "ready" shows only briefly.
import { useEffect, useState } from 'react';
import { bridge } from '../shell/bridge';
import { failureText } from '../shell/describeError';
import { downloadProgress, type UpdateState } from './updateState';

const FLOW_FAILED = 'Falha ao atualizar';
const RESTART_FAILED = 'Atualização instalada, mas falha ao reiniciar — feche e abra o app manualmente.';

export function useAutoUpdate(): { state: UpdateState } {
  const [state, setState] = useState<UpdateState>({ kind: 'idle' });

  useEffect(() => {
    let cancelled = false;
    const show = (next: UpdateState) => {
      if (!cancelled) setState(next);
    };

    const run = async () => {
      let version: string;
      try {
        console.log('[useAutoUpdate] checking for update…');
        const update = await bridge.checkForUpdate();
        if (cancelled || !update) return;
        version = update.version;
        console.log('[useAutoUpdate] update available:', version, 'current:', update.currentVersion);
        show({ kind: 'downloading', version, progress: 0 });
        let downloaded = 0;
        let total = 0;
        await bridge.downloadAndInstall((report) => {
          if (report.event === 'Started') {
            total = report.data.contentLength ?? 0;
          } else if (report.event === 'Progress') {
            downloaded += report.data.chunkLength;
            show({ kind: 'downloading', version, progress: downloadProgress(downloaded, total) });
          } else {
            show({ kind: 'ready', version });
          }
        });
      } catch (error) {
        console.error('[useAutoUpdate] update flow failed:', error);
        show({ kind: 'error', message: failureText(error, FLOW_FAILED) });
        return;
      }
      if (cancelled) return;
      show({ kind: 'ready', version });
      try {
        await bridge.restart();
      } catch (error) {
        console.error('[useAutoUpdate] relaunch failed:', error);
        show({ kind: 'error', message: failureText(error, RESTART_FAILED) });
      }
    };
    void run();
    return () => {
      cancelled = true;
    };
  }, []);

  return { state };
}
