import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAudioService } from './audioService';

interface PlayedTone {
  type: string;
  frequency: number;
  start: number;
  stop: number;
  gain: Array<[string, number, number]>;
  end?: () => void;
}

// Records what the cues schedule, in the context's time.
class FakeAudioContext {
  static instances: FakeAudioContext[] = [];
  state: AudioContextState = 'running';
  currentTime = 10;
  destination = {};
  played: PlayedTone[] = [];
  resume = vi.fn(async () => {
    this.state = 'running';
  });
  suspend = vi.fn(async () => {
    this.state = 'suspended';
  });

  constructor() {
    FakeAudioContext.instances.push(this);
  }

  createOscillator() {
    const tone: PlayedTone = { type: '', frequency: 0, start: NaN, stop: NaN, gain: [] };
    this.played.push(tone);
    return {
      set type(value: string) {
        tone.type = value;
      },
      frequency: {
        set value(value: number) {
          tone.frequency = value;
        },
      },
      connect(gain: { tone?: PlayedTone }) {
        gain.tone = tone;
      },
      set onended(handler: () => void) {
        tone.end = handler;
      },
      start: (at: number) => (tone.start = at - this.currentTime),
      stop: (at: number) => (tone.stop = at - this.currentTime),
    };
  }

  createGain() {
    const node: { tone?: PlayedTone; gain: object; connect: () => void } = {
      connect: () => {},
      gain: {
        setValueAtTime: (v: number, t: number) => node.tone!.gain.push(['set', v, t - this.currentTime]),
        exponentialRampToValueAtTime: (v: number, t: number) =>
          node.tone!.gain.push(['ramp', v, t - this.currentTime]),
      },
    };
    return node;
  }
}

const constructor = () => FakeAudioContext as unknown as new () => AudioContext;

afterEach(() => {
  FakeAudioContext.instances = [];
  vi.restoreAllMocks();
});

// Expected tones as (frequency, offset, duration) at the cue's peak gain.
function expectTones(played: PlayedTone[], peak: number, tones: Array<[number, number, number]>) {
  expect(played).toHaveLength(tones.length);
  tones.forEach(([frequency, offset, duration], i) => {
    const tone = played[i]!;
    expect(tone.type).toBe('sine');
    expect(tone.frequency).toBe(frequency);
    expect(tone.start).toBeCloseTo(offset, 9);
    expect(tone.stop).toBeCloseTo(offset + duration + 0.02, 9);
    const [set, attack, release] = tone.gain;
    expect(set).toEqual(['set', 0.0001, expect.closeTo(offset, 9)]);
    expect(attack).toEqual(['ramp', peak, expect.closeTo(offset + 0.008, 9)]);
    expect(release).toEqual(['ramp', 0.0001, expect.closeTo(offset + duration, 9)]);
  });
}

describe('audioService', () => {
  it('plays the task-completed arpeggio', async () => {
    await createAudioService(constructor).playTaskCompleted();
    expectTones(FakeAudioContext.instances[0]!.played, 0.2, [
      [659.25, 0.1, 0.22],
      [783.99, 0.16, 0.22],
      [1046.5, 0.22, 0.28],
    ]);
  });

  it('plays the timer-ended cue three times, the last tone ending 1.58 s after the start', async () => {
    await createAudioService(constructor).playTimerEnded();
    expectTones(FakeAudioContext.instances[0]!.played, 0.22, [
      [700, 0, 0.15],
      [500, 0.23, 0.15],
      [700, 0.6, 0.15],
      [500, 0.83, 0.15],
      [700, 1.2, 0.15],
      [500, 1.43, 0.15],
    ]);
  });

  it('resumes a suspended context before playing, and keeps one context per page', async () => {
    const audio = createAudioService(constructor);
    audio.prime();
    const context = FakeAudioContext.instances[0]!;
    context.state = 'suspended';
    await audio.playTaskCompleted();
    expect(context.resume).toHaveBeenCalledTimes(1);
    expect(context.played).toHaveLength(3);
    await audio.playTimerEnded();
    expect(FakeAudioContext.instances).toHaveLength(1);
  });

  it('prime resumes only a suspended context', () => {
    const audio = createAudioService(constructor);
    audio.prime();
    expect(FakeAudioContext.instances[0]!.resume).not.toHaveBeenCalled();
    FakeAudioContext.instances[0]!.state = 'suspended';
    audio.prime();
    expect(FakeAudioContext.instances[0]!.resume).toHaveBeenCalledTimes(1);
  });

  it('lets the context rest once the last tone of every cue under way has ended', async () => {
    const audio = createAudioService(constructor);
    await audio.playTaskCompleted();
    await audio.playTimerEnded();
    const context = FakeAudioContext.instances[0]!;
    const [completed, ended] = [context.played.slice(0, 3), context.played.slice(3)];
    for (const tone of completed) tone.end?.();
    for (const tone of ended.slice(1)) tone.end?.();
    expect(context.suspend).not.toHaveBeenCalled();
    ended[0]!.end?.();
    expect(context.suspend).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(context.state).toBe('suspended'));
    // The next cue wakes it.
    await audio.playTaskCompleted();
    expect(context.resume).toHaveBeenCalledTimes(1);
    expect(context.state).toBe('running');
  });

  it('rests a context that priming found or left running, and a cue during that rest still sounds', async () => {
    const audio = createAudioService(constructor);
    audio.prime();
    const context = FakeAudioContext.instances[0]!;
    expect(context.suspend).toHaveBeenCalledTimes(1);
    await audio.playTaskCompleted();
    expect(context.state).toBe('running');
    expect(context.played).toHaveLength(3);
  });

  it('plays nothing and logs nothing without an audio-context constructor', async () => {
    const warn = vi.spyOn(console, 'warn');
    const audio = createAudioService(() => undefined);
    audio.prime();
    await audio.playTaskCompleted();
    await audio.playTimerEnded();
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ['prime', 'audioService.prime failed:'],
    ['playTaskCompleted', 'audioService.playTaskCompleted failed:'],
    ['playTimerEnded', 'audioService.playTimerEnded failed:'],
  ] as const)('%s logs a refused context and does not throw', async (method, text) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const refusal = new Error('not allowed');
    const audio = createAudioService(constructor);
    audio.prime();
    const context = FakeAudioContext.instances[0]!;
    context.state = 'suspended';
    context.resume.mockRejectedValue(refusal);
    await expect(Promise.resolve(audio[method]())).resolves.toBeUndefined();
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith(text, refusal));
  });

  it('tries again on a later call when creating the context failed', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    let attempts = 0;
    const flaky = () => {
      attempts += 1;
      return attempts === 1
        ? (class {
            constructor() {
              throw new Error('no device');
            }
          } as unknown as new () => AudioContext)
        : constructor();
    };
    const audio = createAudioService(flaky);
    await audio.playTaskCompleted();
    expect(warn).toHaveBeenCalledWith('audioService.playTaskCompleted failed:', expect.any(Error));
    await audio.playTaskCompleted();
    expect(FakeAudioContext.instances[0]!.played).toHaveLength(3);
  });
});
