// What each animation shows at a frame: opacities, positions and scales over time, clamped at
// both ends; eased segments use the presentation's one curve.
import { interpolate } from 'remotion';
import { introEasing } from './introStyle';

const clamped = { extrapolateLeft: 'clamp', extrapolateRight: 'clamp' } as const;
const eased = { ...clamped, easing: introEasing };

const linear = (frame: number, frames: number[], values: number[]) =>
  interpolate(frame, frames, values, clamped);
const smooth = (frame: number, frames: number[], values: number[]) =>
  interpolate(frame, frames, values, eased);

export interface ViewSwitchFrame {
  opacity: number;
  zoom: number;
  switchRing: number;
  dayCountRing: number;
  showsGrid: boolean;
  threeDays: boolean;
  pointer: { x: number; y: number; opacity: number; scale: number };
}

export function viewSwitchFrame(frame: number): ViewSwitchFrame {
  const towardsDayCount = frame >= 82;
  return {
    opacity: linear(frame, [0, 8, 142, 150], [0, 1, 1, 0]),
    zoom: smooth(frame, [26, 46, 58, 82], [1, 1.55, 1.55, 1]),
    switchRing: linear(frame, [40, 50, 66], [0, 1, 0]),
    dayCountRing: linear(frame, [92, 100, 114], [0, 1, 0]),
    showsGrid: frame >= 52,
    threeDays: frame >= 98,
    pointer: {
      x: towardsDayCount ? smooth(frame, [82, 96], [579, 475]) : smooth(frame, [8, 44], [320, 579]),
      y: smooth(frame, [8, 44], [230, 21]),
      opacity: linear(frame, [4, 12, 120, 132], [0, 1, 1, 0]),
      scale: smooth(frame, [26, 46, 58, 82], [1, 0.65, 0.65, 1]),
    },
  };
}

export interface PlayTimerFrame {
  pointer: { x: number; y: number; opacity: number };
  halo: number;
  buttonScale: number;
  focusWindow: { opacity: number; scale: number; offsetY: number };
  time: string;
}

const TIMER_SECONDS = 25 * 60;

/** The focus window's countdown, started at frame 38: 25:00, then a second less every 30 frames. */
export function timerText(frame: number): string {
  const elapsed = Math.max(0, Math.floor((frame - 38) / 30));
  const remaining = Math.max(0, TIMER_SECONDS - elapsed);
  const two = (value: number) => String(value).padStart(2, '0');
  return `${two(Math.floor(remaining / 60))}:${two(remaining % 60)}`;
}

export function playTimerFrame(frame: number): PlayTimerFrame {
  return {
    pointer: {
      x: smooth(frame, [4, 30], [300, 574]),
      y: smooth(frame, [4, 30], [300, 84]),
      opacity: linear(frame, [0, 6, 44, 54], [0, 1, 1, 0]),
    },
    halo: linear(frame, [28, 36, 52], [0, 1, 0]),
    buttonScale: smooth(frame, [30, 34, 40], [1, 0.86, 1]),
    focusWindow: {
      opacity: smooth(frame, [38, 65], [0, 1]),
      scale: smooth(frame, [38, 65], [0.9, 1]),
      offsetY: smooth(frame, [38, 65], [24, 0]),
    },
    time: timerText(frame),
  };
}
