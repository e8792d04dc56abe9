// Before any record has been read: an empty ring with a placeholder time.
import type { RefObject } from 'react';
import { CardDragStrip, FocusCard } from './FocusCard';
import { TimerRing } from './TimerRing';

export function EmptyTimerCard({ lastSentHeight }: { lastSentHeight: RefObject<number> }) {
  return (
    <FocusCard lastSentHeight={lastSentHeight}>
      <CardDragStrip />
      <div className="px-4 pb-4">
        <TimerRing fraction={0} completed={false}>
          <span className="font-display text-[2.75rem] tabular-nums leading-none text-gray-500">--:--</span>
          <span className="mt-2 text-xs uppercase tracking-widest text-gray-500">sem tarefa ativa</span>
        </TimerRing>
      </div>
    </FocusCard>
  );
}
