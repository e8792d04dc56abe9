// After a completion: the next task of the day, to start now or leave for later.
import type { RefObject } from 'react';
import { CardDragStrip, FocusCard } from './FocusCard';
import type { NextTaskInfo } from './nextTask';

interface NextTaskCardProps {
  next: NextTaskInfo;
  starting: boolean;
  lastSentHeight: RefObject<number>;
  onStart(): void;
  onWait(): void;
}

export function NextTaskCard({ next, starting, lastSentHeight, onStart, onWait }: NextTaskCardProps) {
  return (
    <FocusCard lastSentHeight={lastSentHeight}>
      <CardDragStrip />
      <div className="px-4 pb-4">
        <div className="flex items-center gap-2">
          <span className="animate-complete-badge flex h-7 w-7 items-center justify-center rounded-full bg-emerald-500/20 text-emerald-300">
            <svg width="16" height="16" viewBox="0 0 24 24" fill="none" aria-hidden="true">
              <path
                className="animate-complete-check"
                d="M5 12.5l4.5 4.5L19 7.5"
                stroke="currentColor"
                strokeWidth="2.5"
                strokeLinecap="round"
                strokeLinejoin="round"
              />
            </svg>
          </span>
          <span className="text-xs uppercase tracking-widest text-emerald-300">concluída</span>
        </div>
        <div className="mt-3 rounded-xl border border-white/10 bg-white/5 px-3 py-2.5">
          <div className="text-[0.7rem] uppercase tracking-widest text-gray-400">próxima</div>
          <div className="mt-0.5 truncate text-sm font-medium text-gray-100" title={next.title}>
            {next.title}
          </div>
          <div className="mt-0.5 text-xs text-gray-400">
            começa {next.timeUntilStart === 0 ? 'agora' : `em ${next.timeUntilStart} min`}
          </div>
        </div>
        <div className="mt-3 flex gap-2">
          <button
            type="button"
            onClick={onStart}
            disabled={starting}
            className="flex-1 rounded-lg bg-violet-500 px-3 py-1.5 text-sm font-medium text-white transition-colors hover:bg-violet-400 disabled:opacity-60"
          >
            {starting ? 'Iniciando…' : 'Iniciar'}
          </button>
          <button
            type="button"
            onClick={onWait}
            className="flex-1 rounded-lg bg-white/10 px-3 py-1.5 text-sm text-gray-200 transition-colors hover:bg-white/20"
          >
            Esperar
          </button>
        </div>
      </div>
    </FocusCard>
  );
}
