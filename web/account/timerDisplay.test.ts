import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  type TimerSecondsDisplay,
  formatTimerText,
  getTimerSecondsDisplay,
  setTimerSecondsDisplay,
} from './timerDisplay';

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('formatTimerText', () => {
  it.each<[number, TimerSecondsDisplay, string]>([
    [3725, 'always', '1:02:05'],
    [59, 'always', '00:59'],
    [36000, 'always', '10:00:00'],
    [300, 'last5', '05:00'],
    [301, 'last5', '6 min'],
    [299.9, 'last5', '04:59'],
    [3600, 'never', '1h'],
    [3601, 'never', '1h 1m'],
    [3540, 'never', '59 min'],
    [3599, 'never', '1h'],
    [61, 'never', '2 min'],
    [0, 'never', '0 min'],
    [-5, 'never', '0 min'],
    [-5, 'always', '00:00'],
  ])('%s s with %s gives %s', (seconds, mode, text) => {
    expect(formatTimerText(seconds, mode)).toBe(text);
  });
});

describe('timer display preference', () => {
  it('round-trips each mode through local storage', () => {
    for (const mode of ['never', 'last5', 'always'] as const) {
      setTimerSecondsDisplay(mode);
      expect(localStorage.getItem('timer_seconds_display')).toBe(mode);
      expect(getTimerSecondsDisplay()).toBe(mode);
    }
  });

  it.each([null, 'ALWAYS', '', 'sometimes'])('reads %j as last5', (stored) => {
    if (stored !== null) localStorage.setItem('timer_seconds_display', stored);
    expect(getTimerSecondsDisplay()).toBe('last5');
  });

  it('falls back to last5 when storage cannot be read, and ignores a refused write', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    expect(getTimerSecondsDisplay()).toBe('last5');
    expect(() => setTimerSecondsDisplay('always')).not.toThrow();
  });
});
