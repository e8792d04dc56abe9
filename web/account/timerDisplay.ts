// When the focus window's countdown shows seconds: a per-device preference in local storage, which
// both windows share.
import { z } from 'zod';
import { TIMER_SECONDS_DISPLAY_KEY, readStored, writeStored } from '../shell/kit/localStore';

const timerSecondsDisplaySchema = z.enum(['never', 'last5', 'always']);
export type TimerSecondsDisplay = z.infer<typeof timerSecondsDisplaySchema>;

const DEFAULT_MODE: TimerSecondsDisplay = 'last5';
const LAST_MINUTES_S = 5 * 60;

export const timerSecondsDisplayOptions: ReadonlyArray<{ value: TimerSecondsDisplay; label: string }> = [
  { value: 'never', label: 'Nunca' },
  { value: 'last5', label: 'Últimos 5 min' },
  { value: 'always', label: 'Sempre' },
];

export function getTimerSecondsDisplay(): TimerSecondsDisplay {
  const parsed = timerSecondsDisplaySchema.safeParse(readStored(TIMER_SECONDS_DISPLAY_KEY));
  return parsed.success ? parsed.data : DEFAULT_MODE;
}

export function setTimerSecondsDisplay(mode: TimerSecondsDisplay): void {
  // A storage that refuses writes leaves the preference as it was.
  writeStored(TIMER_SECONDS_DISPLAY_KEY, mode);
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

export function formatTimerText(seconds: number, mode: TimerSecondsDisplay): string {
  const s = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  if (mode === 'always' || (mode === 'last5' && s <= LAST_MINUTES_S)) {
    const h = Math.floor(s / 3600);
    const m = Math.floor((s % 3600) / 60);
    const r = s % 60;
    return h > 0 ? `${h}:${twoDigits(m)}:${twoDigits(r)}` : `${twoDigits(m)}:${twoDigits(r)}`;
  }
  const t = Math.ceil(s / 60);
  const h = Math.floor(t / 60);
  const m = t % 60;
  if (h > 0 && m > 0) return `${h}h ${m}m`;
  if (h > 0) return `${h}h`;
  return `${m} min`;
}
