// Stand-ins for the page's media APIs (microphone, MediaRecorder, AudioContext) in jsdom, with
// switches for what a platform lacks or refuses. `installFakeMedia` puts them on the window until
// the test ends.
import { onTestFinished, vi } from 'vitest';

export interface FakeMediaOptions {
  /** Types `MediaRecorder.isTypeSupported` accepts. */
  supportedTypes?: string[];
  /** What the recorder reports as its type; by default the type it was created with. */
  reportedType?: string;
  /** The bytes delivered when the recorder stops; empty = no data. */
  recorded?: string;
  microphone?: 'granted' | 'refused';
  noMediaRecorder?: boolean;
  noAudioContext?: boolean;
  /** Frequency bins the analyser reports. */
  bins?: Uint8Array;
}

export interface FakeMedia {
  tracks: Array<{ stop: ReturnType<typeof vi.fn> }>;
  recorders: FakeRecorder[];
  contexts: Array<{ close: ReturnType<typeof vi.fn> }>;
  getUserMedia: ReturnType<typeof vi.fn>;
  restore: () => void;
}

interface FakeRecorder {
  mimeType: string;
  state: 'inactive' | 'recording';
  requestedType: string | undefined;
}

export function installFakeMedia(options: FakeMediaOptions = {}): FakeMedia {
  const tracks: FakeMedia['tracks'] = [];
  const recorders: FakeRecorder[] = [];
  const contexts: FakeMedia['contexts'] = [];
  const recorded = options.recorded ?? 'audio-bytes';

  const getUserMedia = vi.fn(async (constraints: MediaStreamConstraints) => {
    if (options.microphone === 'refused') throw new DOMException('denied', 'NotAllowedError');
    if (constraints.video) throw new Error('video was asked for');
    const track = { stop: vi.fn() };
    tracks.push(track);
    return { getTracks: () => [track] } as unknown as MediaStream;
  });

  class Recorder {
    static isTypeSupported(type: string) {
      return (options.supportedTypes ?? []).includes(type);
    }
    mimeType: string;
    state: 'inactive' | 'recording' = 'inactive';
    requestedType: string | undefined;
    ondataavailable: ((event: { data: Blob }) => void) | null = null;
    onstop: (() => void) | null = null;
    constructor(_stream: MediaStream, init?: { mimeType?: string }) {
      this.requestedType = init?.mimeType;
      this.mimeType = options.reportedType ?? init?.mimeType ?? '';
      recorders.push(this);
    }
    start() {
      this.state = 'recording';
    }
    stop() {
      if (this.state === 'inactive') return;
      this.state = 'inactive';
      // As a browser does: the one chunk, then the stop event, after the current task.
      setTimeout(() => {
        this.ondataavailable?.({ data: new Blob(recorded ? [recorded] : [], { type: this.mimeType }) });
        this.onstop?.();
      }, 0);
    }
  }

  class Context {
    close = vi.fn(async () => {});
    constructor() {
      if (options.noAudioContext) throw new Error('no audio here');
      contexts.push(this);
    }
    createAnalyser() {
      const bins = options.bins ?? new Uint8Array(128);
      return {
        fftSize: 0,
        smoothingTimeConstant: 0,
        frequencyBinCount: bins.length,
        getByteFrequencyData: (target: Uint8Array) => target.set(bins),
      };
    }
    createMediaStreamSource() {
      return { connect: () => {} };
    }
  }

  const saved = {
    mediaDevices: Object.getOwnPropertyDescriptor(navigator, 'mediaDevices'),
    MediaRecorder: Object.getOwnPropertyDescriptor(window, 'MediaRecorder'),
    AudioContext: Object.getOwnPropertyDescriptor(window, 'AudioContext'),
  };
  Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: { getUserMedia } });
  Object.defineProperty(window, 'MediaRecorder', {
    configurable: true,
    writable: true,
    value: options.noMediaRecorder ? undefined : Recorder,
  });
  Object.defineProperty(window, 'AudioContext', { configurable: true, writable: true, value: Context });

  const put = (target: object, key: string, descriptor: PropertyDescriptor | undefined) => {
    if (descriptor) Object.defineProperty(target, key, descriptor);
    else Reflect.deleteProperty(target, key);
  };
  const restore = () => {
    put(navigator, 'mediaDevices', saved.mediaDevices);
    put(window, 'MediaRecorder', saved.MediaRecorder);
    put(window, 'AudioContext', saved.AudioContext);
  };
  onTestFinished(restore);
  return { tracks, recorders, contexts, getUserMedia, restore };
}
