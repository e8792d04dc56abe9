// The focus window's one opaque piece: a dark rounded panel with transparent room around it for
// its shadow, whose height the window follows. The panel is fully opaque: the engine redraws a
// changed area of a see-through page over its old pixels, so a translucent panel would turn
// lighter wherever the page changes (the ring every second, the buttons under the pointer).
import type { ReactNode, RefObject } from 'react';
import { useFitWindowToCard } from './useFitWindowToCard';

interface FocusCardProps {
  lastSentHeight: RefObject<number>;
  children: ReactNode;
  onPointerEnter?: () => void;
  onPointerLeave?: () => void;
}

export function FocusCard({ lastSentHeight, children, onPointerEnter, onPointerLeave }: FocusCardProps) {
  const card = useFitWindowToCard(lastSentHeight);
  return (
    <div data-task-window className="w-full select-none text-gray-100">
      <div ref={card} className="w-full p-2">
        <div
          className="relative overflow-hidden rounded-2xl border border-white/10 bg-[#20232d] shadow-[0_6px_14px_rgba(0,0,0,0.45)]"
          onPointerEnter={onPointerEnter}
          onPointerLeave={onPointerLeave}
        >
          {children}
        </div>
      </div>
    </div>
  );
}

/** The top strip by which the undecorated window is moved. */
export function CardDragStrip() {
  return <div className="h-4 w-full cursor-grab" data-velunta-drag-region="true" />;
}
