// The small box in the bottom-right corner that follows a self-update, until dismissed.
import { useState } from 'react';
import { CloseIcon } from '../shell/kit';
import { useAutoUpdate } from './useAutoUpdate';
import type { UpdateState } from './updateState';

function Lines({ state }: { state: Exclude<UpdateState, { kind: 'idle' }> }) {
  const first = 'text-sm font-medium text-white';
  const second = 'mt-0.5 text-xs text-gray-400';
  if (state.kind === 'downloading') {
    const unknown = state.progress === -1;
    return (
      <>
        <p className={first}>{unknown ? 'Atualizando…' : `Atualizando ${state.progress}%`}</p>
        <p className={second}>Velunta v{state.version}</p>
        <div className="mt-2 h-1 w-44 overflow-hidden rounded-full bg-gray-800">
          <div
            data-testid="update-progress"
            className="h-full rounded-full bg-primary-500 transition-[width] duration-200 ease-out"
            style={
              unknown
                ? { width: '100%', animation: 'pulse 1.4s ease-in-out infinite' }
                : { width: `${state.progress}%` }
            }
          />
        </div>
      </>
    );
  }
  if (state.kind === 'ready') {
    return (
      <>
        <p className={first}>Reiniciando…</p>
        <p className={second}>Carregando a v{state.version}</p>
      </>
    );
  }
  return (
    <>
      <p className="text-sm font-medium text-red-300">Falha na atualização</p>
      <p className={`${second} max-w-[260px] break-words`}>{state.message}</p>
    </>
  );
}

export function UpdateBanner() {
  const { state } = useAutoUpdate();
  const [dismissed, setDismissed] = useState(false);
  if (state.kind === 'idle' || dismissed) return null;

  return (
    <div
      role="status"
      aria-live="polite"
      className="fixed bottom-4 right-4 z-[150] flex max-w-sm items-start gap-3 rounded-2xl border border-gray-700/60 bg-gray-900/95 px-4 py-3 shadow-[0_20px_40px_-20px_rgb(0_0_0_/_0.5)] backdrop-blur"
    >
      <div className="min-w-0">
        <Lines state={state} />
      </div>
      {state.kind === 'error' && (
        <button
          type="button"
          aria-label="Dispensar"
          onClick={() => setDismissed(true)}
          className="shrink-0 rounded-md p-1 text-gray-400 hover:bg-gray-800 hover:text-white"
        >
          <CloseIcon className="h-4 w-4" />
        </button>
      )}
    </div>
  );
}
