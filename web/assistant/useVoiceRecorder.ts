// A voice note: the microphone recorded in the page, sent once for transcription, and the text
// handed to the caller. The microphone is held only while recording.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useLatest } from '../shell/kit/useLatest';
import { levelsFromBins } from './audioLevels';
import { TRANSCRIBE_FAILED, conversationService } from './conversationService';
import { failureText } from '../shell/describeError';

export type RecorderState = 'idle' | 'recording' | 'transcribing';

export const MICROPHONE_FAILED = 'Não foi possível acessar o microfone. Verifique a permissão.';
export const NOTHING_HEARD = 'Não entendi o áudio. Tente de novo.';

const PREFERRED_TYPES = ['audio/webm', 'audio/mp4', 'audio/ogg'];
const FALLBACK_TYPE = 'audio/webm';
const FFT_SIZE = 256;
const SMOOTHING = 0.85;

export interface VoiceRecorderOptions {
  onTranscript: (text: string) => void;
  onError?: (message: string) => void;
}

export interface VoiceRecorder {
  state: RecorderState;
  start: () => Promise<void>;
  stop: () => void;
  cancel: () => void;
  /** `count` levels between 0 and 1 for the meter; zeros without an analyser. */
  sampleLevels: (count: number) => number[];
}

interface Note {
  stream: MediaStream | null;
  recorder: MediaRecorder | null;
  chunks: Blob[];
  cancelled: boolean;
  stopRequested: boolean;
  finished: boolean;
  context: AudioContext | null;
  analyser: AnalyserNode | null;
}

function release(note: Note): void {
  note.stream?.getTracks().forEach((track) => track.stop());
  note.stream = null;
  note.analyser = null;
  const context = note.context;
  note.context = null;
  context?.close().catch(() => {});
}

function connectAnalyser(note: Note, stream: MediaStream): void {
  try {
    const context = new AudioContext();
    note.context = context;
    const analyser = context.createAnalyser();
    analyser.fftSize = FFT_SIZE;
    analyser.smoothingTimeConstant = SMOOTHING;
    context.createMediaStreamSource(stream).connect(analyser);
    note.analyser = analyser;
  } catch {
    // Without an analyser the note still records; only the meter stays flat.
    note.analyser = null;
    note.context?.close().catch(() => {});
    note.context = null;
  }
}

function preferredType(): string | undefined {
  if (typeof MediaRecorder !== 'function' || typeof MediaRecorder.isTypeSupported !== 'function') {
    return undefined;
  }
  return PREFERRED_TYPES.find((type) => MediaRecorder.isTypeSupported(type));
}

export function useVoiceRecorder(options: VoiceRecorderOptions): VoiceRecorder {
  const [state, setStateValue] = useState<RecorderState>('idle');
  const stateRef = useRef<RecorderState>('idle');
  const starting = useRef(false);
  const note = useRef<Note | null>(null);
  // Gone with its owner: a note in progress is dropped and nothing more is delivered.
  const disposed = useRef(false);
  // The latest callbacks serve even a note started with earlier ones.
  const callbacks = useLatest(options);

  const setState = useCallback((next: RecorderState) => {
    stateRef.current = next;
    if (!disposed.current) setStateValue(next);
  }, []);

  const report = useCallback(
    (message: string) => {
      if (!disposed.current) callbacks.current.onError?.(message);
    },
    [callbacks],
  );

  const finish = useCallback(
    async (current: Note) => {
      if (current.finished) return;
      current.finished = true;
      const mimeType = current.recorder?.mimeType || FALLBACK_TYPE;
      current.recorder = null;
      if (note.current === current) note.current = null;
      release(current);
      if (current.cancelled || disposed.current) {
        setState('idle');
        return;
      }
      const audio = new Blob(current.chunks, { type: mimeType });
      if (audio.size === 0) {
        setState('idle');
        return;
      }
      setState('transcribing');
      try {
        const text = (await conversationService.transcribe(audio)).trim();
        if (disposed.current) return;
        if (text) callbacks.current.onTranscript(text);
        else report(NOTHING_HEARD);
      } catch (failure) {
        report(failureText(failure, TRANSCRIBE_FAILED));
      } finally {
        setState('idle');
      }
    },
    [callbacks, report, setState],
  );

  const start = useCallback(async () => {
    if (stateRef.current !== 'idle' || starting.current) return;
    starting.current = true;
    const current: Note = {
      stream: null,
      recorder: null,
      chunks: [],
      cancelled: false,
      stopRequested: false,
      finished: false,
      context: null,
      analyser: null,
    };
    try {
      const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
      current.stream = stream;
      if (disposed.current) {
        release(current);
        return;
      }
      connectAnalyser(current, stream);
      const mimeType = preferredType();
      const recorder = mimeType ? new MediaRecorder(stream, { mimeType }) : new MediaRecorder(stream);
      current.recorder = recorder;
      recorder.ondataavailable = (event: BlobEvent) => {
        if (event.data.size > 0) current.chunks.push(event.data);
      };
      recorder.onstop = () => void finish(current);
      recorder.start();
      note.current = current;
      setState('recording');
    } catch {
      current.recorder = null;
      release(current);
      setState('idle');
      report(MICROPHONE_FAILED);
    } finally {
      starting.current = false;
    }
  }, [finish, report, setState]);

  const end = useCallback(
    (cancelled: boolean) => {
      const current = note.current;
      if (!current?.recorder || current.stopRequested || stateRef.current !== 'recording') return;
      current.cancelled = cancelled;
      current.stopRequested = true;
      try {
        current.recorder.stop();
      } catch {
        // A recorder that cannot stop will send no stop event: finish the note here.
        void finish(current);
      }
    },
    [finish],
  );

  const stop = useCallback(() => end(false), [end]);
  const cancel = useCallback(() => end(true), [end]);

  const sampleLevels = useCallback((count: number) => {
    const analyser = note.current?.analyser;
    if (!analyser) return new Array<number>(count).fill(0);
    const bins = new Uint8Array(analyser.frequencyBinCount);
    analyser.getByteFrequencyData(bins);
    return levelsFromBins(bins, count);
  }, []);

  useEffect(() => {
    disposed.current = false;
    return () => {
      disposed.current = true;
      const current = note.current;
      if (!current) return;
      current.cancelled = true;
      current.stopRequested = true;
      try {
        current.recorder?.stop();
      } catch {
        // Released below all the same.
      }
      release(current);
    };
  }, []);

  return useMemo(
    () => ({ state, start, stop, cancel, sampleLevels }),
    [state, start, stop, cancel, sampleLevels],
  );
}
