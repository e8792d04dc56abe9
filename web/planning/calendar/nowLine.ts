// Where the line that marks the current time sits, and whether a new reading changes what it shows.
import { SLOT_HEIGHT, SLOT_MINUTES } from './gridGeometry';

export interface NowLine {
  top: number;
  isVisible: boolean;
  currentTime: Date;
  currentDayIndex: number;
}

export function readNowLine(now: Date, slotCount: number): NowLine {
  const seconds = now.getHours() * 3_600 + now.getMinutes() * 60 + now.getSeconds();
  return {
    top: (seconds * SLOT_HEIGHT) / (SLOT_MINUTES * 60),
    isVisible: slotCount > 0,
    currentTime: now,
    currentDayIndex: now.getDay(),
  };
}

/** Only a change the user can see replaces the held reading, so the timer redraws nothing else. */
export function nowLineChanged(held: NowLine, next: NowLine): boolean {
  return (
    held.isVisible !== next.isVisible ||
    held.currentDayIndex !== next.currentDayIndex ||
    Math.round(held.top) !== Math.round(next.top) ||
    held.currentTime.getHours() !== next.currentTime.getHours() ||
    held.currentTime.getMinutes() !== next.currentTime.getMinutes()
  );
}
