import { describe, expect, it } from 'vitest';
import type { TimerSecondsDisplay } from '../../account/timerDisplay';
import { activeTaskRemainingMs } from './activeTask';
import {
  countdownKey,
  extendTimer,
  isLongTimerText,
  pauseOrResume,
  restartTimer,
  ringFraction,
  timerEndedCueDue,
  timerLabel,
  timerText,
} from './focusTimer';
import { activeTask } from './testing/fixtures';

const MIN = 60_000;
const t0 = Date.parse('2026-12-16T13:00:00.000Z');
const iso = (ms: number) => new Date(ms).toISOString();

describe('time text, ring and label', () => {
  const running = activeTask({ total_duration: 20 });
  it.each<[string, object, number, TimerSecondsDisplay, string, number, string]>([
    ['running, always', {}, 10 * MIN + 5_900, 'always', '10:05', 0.505, 'restante'],
    ['running, last5 over 5 min', {}, 10 * MIN, 'last5', '10 min', 0.5, 'restante'],
    ['running, last5 at 5 min', {}, 5 * MIN, 'last5', '05:00', 0.25, 'restante'],
    ['running, never', {}, 90 * MIN, 'never', '1h 30m', 1, 'restante'],
    ['hours with seconds', {}, 62 * MIN + 5_000, 'always', '1:02:05', 1, 'restante'],
    ['paused', { paused: true }, 4 * MIN + 10_000, 'always', '04:10', 0.2083, 'pausado'],
    ['time up, never', {}, 0, 'never', '0 min', 0, 'tempo esgotado'],
    ['time up, last5', {}, 0, 'last5', '00:00', 0, 'tempo esgotado'],
    ['time up while paused', { paused: true }, 0, 'always', '00:00', 0, 'tempo esgotado'],
    ['completed: full ring and 00:00', { status: 'Completed' }, 7 * MIN, 'never', '00:00', 1, 'restante'],
    [
      'no total_duration: empty ring',
      { total_duration: undefined },
      7 * MIN,
      'always',
      '07:00',
      0,
      'restante',
    ],
  ])('%s', (_name, fields, remaining, mode, text, fraction, label) => {
    const record = { ...running, ...fields };
    expect(timerText(record, remaining, mode)).toBe(text);
    expect(ringFraction(record, remaining)).toBeCloseTo(fraction, 3);
    expect(timerLabel(record, remaining)).toBe(label);
  });

  it('draws texts over five characters smaller', () => {
    expect([isLongTimerText('59:59'), isLongTimerText('1:02:05'), isLongTimerText('1h 30m')]).toEqual([
      false,
      true,
      true,
    ]);
  });
});

describe('pause, resume, restart and extend', () => {
  it('paused at 04:10 and resumed ten minutes later continues from 04:10', () => {
    const running = activeTask({ end_time: iso(t0 + 4 * MIN + 10_000) });
    const paused = pauseOrResume(running, t0);
    expect(paused).toMatchObject({ paused: true, remaining_ms: 250_000 });
    expect(activeTaskRemainingMs(paused, t0 + 10 * MIN)).toBe(250_000);

    const resumed = pauseOrResume(paused, t0 + 10 * MIN);
    expect(resumed).toMatchObject({ paused: false, end_time: iso(t0 + 14 * MIN + 10_000) });
    expect(activeTaskRemainingMs(resumed, t0 + 10 * MIN)).toBe(250_000);
  });

  it('pausing a record without an end freezes it at zero', () => {
    expect(pauseOrResume(activeTask({ end_time: undefined }), t0)).toMatchObject({
      paused: true,
      remaining_ms: 0,
    });
  });

  it('restarting a paused timer shows the full length and stays paused', () => {
    const paused = activeTask({ paused: true, remaining_ms: 30_000, total_duration: 25 });
    const restarted = restartTimer(paused, t0);
    expect(restarted).toMatchObject({ paused: true, remaining_ms: 25 * MIN, end_time: iso(t0 + 25 * MIN) });
    expect(activeTaskRemainingMs(restarted, t0 + 5 * MIN)).toBe(25 * MIN);
  });

  it('extending after time is up fills the ring again, as a new countdown', () => {
    const now = t0 + 30 * MIN;
    const ended = activeTask({
      end_time: iso(t0 + 25 * MIN),
      total_duration: 25,
      paused: true,
      remaining_ms: 0,
    });
    const extended = extendTimer(ended, 15, now);
    expect(extended).toMatchObject({
      start_time: iso(now),
      end_time: iso(now + 15 * MIN),
      remaining_ms: 15 * MIN,
      paused: false,
      total_duration: 15,
    });
    const remaining = activeTaskRemainingMs(extended, now);
    expect(ringFraction(extended, remaining)).toBe(1);
    expect(timerText(extended, remaining, 'always')).toBe('15:00');
    expect(timerText(extended, remaining, 'last5')).toBe('15 min');
    expect(countdownKey(extended)).not.toBe(countdownKey(ended));
  });
});

describe('the timer-ended cue', () => {
  const record = activeTask();
  const key = countdownKey(record);
  it.each<[string, number | null, number, object, string | null, boolean]>([
    ['a running countdown reaching zero', 1_000, 0, {}, null, true],
    ['the first read, already at zero', null, 0, {}, null, false],
    ['still above zero', 2_000, 1_000, {}, null, false],
    ['already at zero before', 0, 0, {}, null, false],
    ['a completed record', 1_000, 0, { status: 'Completed' }, null, false],
    ['given already for this countdown', 1_000, 0, {}, key, false],
    ['the same task started again', 1_000, 0, { start_time: '2026-12-16T15:00:00.000Z' }, key, true],
  ])('%s', (_name, previous, remaining, fields, givenFor, due) => {
    expect(timerEndedCueDue(previous, remaining, { ...record, ...fields }, givenFor)).toBe(due);
  });
});
