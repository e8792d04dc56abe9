import { describe, expect, it } from 'vitest';
import { playTimerFrame, timerText, viewSwitchFrame } from './introTimelines';

describe('the focus window countdown', () => {
  it.each([
    [0, '25:00'],
    [67, '25:00'],
    [68, '24:59'],
    [128, '24:57'],
    [149, '24:57'],
  ])('at frame %i reads %s', (frame, text) => {
    expect(timerText(frame)).toBe(text);
  });
});

describe('the view switch timeline', () => {
  it.each([
    [51, false, false],
    [52, true, false],
    [97, true, false],
    [98, true, true],
  ])('at frame %i: grid %s, three days %s', (frame, grid, three) => {
    expect(viewSwitchFrame(frame)).toMatchObject({ showsGrid: grid, threeDays: three });
  });

  it('zooms in and out with the pointer on the switch, then moves it to the day count', () => {
    expect(viewSwitchFrame(0)).toMatchObject({
      opacity: 0,
      zoom: 1,
      pointer: { x: 320, y: 230, opacity: 0 },
    });
    expect(viewSwitchFrame(50)).toMatchObject({
      zoom: 1.55,
      switchRing: 1,
      pointer: { x: 579, y: 21, scale: 0.65 },
    });
    expect(viewSwitchFrame(100)).toMatchObject({
      zoom: 1,
      dayCountRing: 1,
      pointer: { x: 475, y: 21, scale: 1 },
    });
    expect(viewSwitchFrame(150)).toMatchObject({ opacity: 0, pointer: { opacity: 0 } });
    // Eased: past the middle of the way at the first quarter of the move.
    expect(viewSwitchFrame(17).pointer.x).toBeGreaterThan((320 + 579) / 2);
  });
});

describe('the play timeline', () => {
  it('presses the button, then brings in the focus window', () => {
    expect(playTimerFrame(34)).toMatchObject({ buttonScale: 0.86 });
    expect(playTimerFrame(38).focusWindow).toEqual({ opacity: 0, scale: 0.9, offsetY: 24 });
    expect(playTimerFrame(65).focusWindow).toEqual({ opacity: 1, scale: 1, offsetY: 0 });
    expect(playTimerFrame(30).pointer).toMatchObject({ x: 574, y: 84, opacity: 1 });
    expect(playTimerFrame(54).pointer.opacity).toBe(0);
  });
});
