// Two short sound cues synthesised with Web Audio, so the app ships no sound files. Cues are side
// effects: every failure is logged and swallowed.

type AudioContextConstructor = new () => AudioContext;

export interface AudioService {
  /** Resumes a suspended context without waiting; called on the page's first user gesture. */
  prime(): void;
  playTaskCompleted(): Promise<void>;
  playTimerEnded(): Promise<void>;
}

interface Tone {
  frequency: number;
  offset: number;
  duration: number;
}

const SILENT_GAIN = 0.0001;
const ATTACK_S = 0.008;
const RELEASE_TAIL_S = 0.02;

// A rising major arpeggio: E5, G5, C6.
const TASK_COMPLETED = {
  peak: 0.2,
  tones: [
    { frequency: 659.25, offset: 0.1, duration: 0.22 },
    { frequency: 783.99, offset: 0.16, duration: 0.22 },
    { frequency: 1046.5, offset: 0.22, duration: 0.28 },
  ],
};

const TIMER_ENDED = {
  peak: 0.22,
  tones: [0, 1, 2].flatMap((k) => [
    { frequency: 700, offset: 0.6 * k, duration: 0.15 },
    { frequency: 500, offset: 0.6 * k + 0.23, duration: 0.15 },
  ]),
};

function playTone(
  context: AudioContext,
  { frequency, offset, duration }: Tone,
  peak: number,
  onEnded: () => void,
): void {
  const start = context.currentTime + offset;
  const end = start + duration;
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = 'sine';
  oscillator.frequency.value = frequency;
  oscillator.connect(gain);
  gain.connect(context.destination);
  gain.gain.setValueAtTime(SILENT_GAIN, start);
  gain.gain.exponentialRampToValueAtTime(peak, start + ATTACK_S);
  gain.gain.exponentialRampToValueAtTime(SILENT_GAIN, end);
  oscillator.onended = onEnded;
  oscillator.start(start);
  oscillator.stop(end + RELEASE_TAIL_S);
}

function pageAudioContextConstructor(): AudioContextConstructor | undefined {
  const page = window as unknown as {
    AudioContext?: AudioContextConstructor;
    webkitAudioContext?: AudioContextConstructor;
  };
  return page.AudioContext ?? page.webkitAudioContext;
}

export function createAudioService(
  findConstructor: () => AudioContextConstructor | undefined = pageAudioContextConstructor,
): AudioService {
  let context: AudioContext | null = null;
  // A running context renders silence for as long as it runs, a steady cost at rest: it runs only
  // while a tone is due. `sounding` counts the tones of cues under way, taken before their resume.
  let sounding = 0;
  let suspending: Promise<void> | null = null;

  const suspendWhenQuiet = (ctx: AudioContext) => {
    if (sounding > 0 || suspending || ctx.state !== 'running') return;
    suspending = ctx
      .suspend()
      .catch((error: unknown) => console.warn('audioService.suspend failed:', error))
      .finally(() => {
        suspending = null;
      });
  };

  // Created on first use and kept; without a constructor there is simply no sound.
  const getContext = (): AudioContext | null => {
    if (context) return context;
    const Constructor = findConstructor();
    if (!Constructor) return null;
    context = new Constructor();
    return context;
  };

  const playCue = async (cue: { peak: number; tones: Tone[] }, failureText: string) => {
    let taken = 0;
    try {
      const ctx = getContext();
      if (!ctx) return;
      taken = cue.tones.length;
      sounding += taken;
      if (suspending) await suspending;
      if (ctx.state === 'suspended') await ctx.resume();
      const ended = () => {
        sounding -= 1;
        taken -= 1;
        suspendWhenQuiet(ctx);
      };
      for (const tone of cue.tones) playTone(ctx, tone, cue.peak, ended);
    } catch (error) {
      sounding -= taken;
      console.warn(failureText, error);
    }
  };

  return {
    prime() {
      try {
        const ctx = getContext();
        if (!ctx) return;
        // Resumed within the gesture, the context may play later; until then it rests.
        if (ctx.state === 'suspended') {
          ctx.resume().then(
            () => suspendWhenQuiet(ctx),
            (error: unknown) => console.warn('audioService.prime failed:', error),
          );
        } else {
          suspendWhenQuiet(ctx);
        }
      } catch (error) {
        console.warn('audioService.prime failed:', error);
      }
    },
    playTaskCompleted: () => playCue(TASK_COMPLETED, 'audioService.playTaskCompleted failed:'),
    playTimerEnded: () => playCue(TIMER_ENDED, 'audioService.playTimerEnded failed:'),
  };
}

/** The page's one audio service. */
export const audioService = createAudioService();
