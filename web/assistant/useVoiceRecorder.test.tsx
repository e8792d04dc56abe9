import { act, renderHook, waitFor } from '@testing-library/react';
import MockAdapter from 'axios-mock-adapter';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../account/apiClient';
import { installFakeMedia, type FakeMedia, type FakeMediaOptions } from './testing/fakeMedia';
import { useVoiceRecorder, type VoiceRecorderOptions } from './useVoiceRecorder';

const TRANSCRIBE = '/agent/conversations/transcribe';
let backend: MockAdapter;
let media: FakeMedia | null = null;

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  setAccessToken('token-1');
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  backend.restore();
  vi.restoreAllMocks();
});

function setup(
  mediaOptions: FakeMediaOptions = {},
  answer: [number, unknown] = [200, { text: 'ler às 9h' }],
) {
  media = installFakeMedia({ supportedTypes: ['audio/webm'], ...mediaOptions });
  backend.onPost(TRANSCRIBE).reply(() => answer);
  const onTranscript = vi.fn();
  const onError = vi.fn();
  const hook = renderHook((props: VoiceRecorderOptions) => useVoiceRecorder(props), {
    initialProps: { onTranscript, onError },
  });
  return { hook, onTranscript, onError, media };
}

const uploaded = () =>
  (backend.history.post?.[0]?.data as FormData | undefined)?.get('audio') as File | undefined;

async function recordAndStop(hook: ReturnType<typeof setup>['hook']) {
  await act(() => hook.result.current.start());
  expect(hook.result.current.state).toBe('recording');
  act(() => hook.result.current.stop());
  await waitFor(() => expect(hook.result.current.state).toBe('idle'));
}

describe('useVoiceRecorder', { timeout: 20_000 }, () => {
  it('records audio only in the first preferred type and hands over the trimmed text', async () => {
    backend.onPost(TRANSCRIBE).reply(200, { text: '  ler às 9h \n' });
    const { hook, onTranscript, onError } = setup({ supportedTypes: ['audio/ogg', 'audio/webm'] });
    await recordAndStop(hook);
    expect(media?.getUserMedia).toHaveBeenCalledWith({ audio: true });
    expect(media?.recorders[0]?.requestedType).toBe('audio/webm');
    expect(uploaded()?.name).toBe('recording.webm');
    expect(onTranscript).toHaveBeenCalledWith('ler às 9h');
    expect(onError).not.toHaveBeenCalled();
  });

  it('records in mp4 where only mp4 is supported and uploads recording.mp4', async () => {
    const { hook } = setup({ supportedTypes: ['audio/mp4'], reportedType: 'audio/mp4; codecs=mp4a' });
    await recordAndStop(hook);
    expect(media?.recorders[0]?.requestedType).toBe('audio/mp4');
    expect(uploaded()?.name).toBe('recording.mp4');
    expect(uploaded()?.type).toBe('audio/mp4; codecs=mp4a');
  });

  it('lets the platform choose when no type is supported, and uploads an audio/webm blob when it names none', async () => {
    const { hook } = setup({ supportedTypes: [], reportedType: '' });
    await recordAndStop(hook);
    expect(media?.recorders[0]?.requestedType).toBeUndefined();
    expect(uploaded()?.type).toBe('audio/webm');
    expect(uploaded()?.name).toBe('recording.webm');
  });

  it('releases the microphone before the upload leaves', async () => {
    const { hook } = setup();
    let stoppedAtUpload: boolean | undefined;
    backend.onPost(TRANSCRIBE).reply(() => {
      stoppedAtUpload = media?.tracks.every((track) => track.stop.mock.calls.length > 0);
      return [200, { text: 'ok' }];
    });
    await recordAndStop(hook);
    expect(stoppedAtUpload).toBe(true);
    expect(media?.contexts[0]?.close).toHaveBeenCalled();
  });

  it('sends nothing when cancelled, or when the recording holds no data', async () => {
    const cancelled = setup();
    await act(() => cancelled.hook.result.current.start());
    act(() => cancelled.hook.result.current.cancel());
    await waitFor(() => expect(media?.tracks[0]?.stop).toHaveBeenCalled());
    await act(() => new Promise((resolve) => setTimeout(resolve, 5)));
    expect(cancelled.hook.result.current.state).toBe('idle');
    cancelled.hook.unmount();
    media?.restore();

    const empty = setup({ recorded: '' });
    await recordAndStop(empty.hook);
    expect(backend.history.post).toHaveLength(0);
    for (const run of [cancelled, empty]) {
      expect(run.onTranscript).not.toHaveBeenCalled();
      expect(run.onError).not.toHaveBeenCalled();
    }
  });

  it.each<[string, FakeMediaOptions, [number, unknown], string]>([
    [
      'a refused microphone',
      { microphone: 'refused' },
      [200, { text: 'x' }],
      'Não foi possível acessar o microfone. Verifique a permissão.',
    ],
    [
      'a platform without recording',
      { noMediaRecorder: true },
      [200, { text: 'x' }],
      'Não foi possível acessar o microfone. Verifique a permissão.',
    ],
    ['a transcript of spaces', {}, [200, { text: '  \n ' }], 'Não entendi o áudio. Tente de novo.'],
    ['no transcription (503)', {}, [503, { message: 'indisponível' }], 'Falha ao transcrever o áudio'],
    ['a recording too large (413)', {}, [413, { message: 'grande demais' }], 'Falha ao transcrever o áudio'],
  ])('reports %s', async (_name, mediaOptions, answer, text) => {
    const { hook, onError, onTranscript } = setup(mediaOptions, answer);
    await act(() => hook.result.current.start());
    act(() => hook.result.current.stop());
    await waitFor(() => expect(onError).toHaveBeenCalledWith(text));
    expect(hook.result.current.state).toBe('idle');
    expect(onTranscript).not.toHaveBeenCalled();
    expect(media?.tracks.every((track) => track.stop.mock.calls.length > 0)).toBe(true);
  });

  it('records without an analyser, whose levels are then zeros', async () => {
    const { hook, onTranscript } = setup({ noAudioContext: true });
    await act(() => hook.result.current.start());
    expect(hook.result.current.sampleLevels(4)).toEqual([0, 0, 0, 0]);
    act(() => hook.result.current.stop());
    await waitFor(() => expect(onTranscript).toHaveBeenCalledWith('ler às 9h'));
  });

  it('samples the analyser while recording', async () => {
    const { hook } = setup({ bins: new Uint8Array(128).fill(255) });
    expect(hook.result.current.sampleLevels(3)).toEqual([0, 0, 0]);
    await act(() => hook.result.current.start());
    expect(hook.result.current.sampleLevels(4)).toEqual([1, 1, 1, 1]);
  });

  it('takes one note at a time, and delivers it to the latest callback', async () => {
    const { hook, onTranscript } = setup();
    await act(async () => {
      void hook.result.current.start();
      void hook.result.current.start();
    });
    await act(() => hook.result.current.start());
    expect(media?.getUserMedia).toHaveBeenCalledTimes(1);
    const later = vi.fn();
    hook.rerender({ onTranscript: later, onError: vi.fn() });
    act(() => hook.result.current.stop());
    act(() => hook.result.current.stop());
    await waitFor(() => expect(later).toHaveBeenCalledWith('ler às 9h'));
    expect(onTranscript).not.toHaveBeenCalled();
    expect(backend.history.post).toHaveLength(1);
  });

  it('drops a note in progress when its owner goes away, releasing the microphone and sending nothing', async () => {
    const { hook, onTranscript, onError } = setup();
    await act(() => hook.result.current.start());
    hook.unmount();
    expect(media?.tracks[0]?.stop).toHaveBeenCalled();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(backend.history.post).toHaveLength(0);
    expect(onTranscript).not.toHaveBeenCalled();
    expect(onError).not.toHaveBeenCalled();
  });

  it('delivers nothing from a transcription that ends after its owner went away', async () => {
    const { hook, onTranscript } = setup();
    let answer!: () => void;
    backend
      .onPost(TRANSCRIBE)
      .reply(() => new Promise((resolve) => (answer = () => resolve([200, { text: 'x' }]))));
    await act(() => hook.result.current.start());
    act(() => hook.result.current.stop());
    await waitFor(() => expect(hook.result.current.state).toBe('transcribing'));
    hook.unmount();
    answer();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(onTranscript).not.toHaveBeenCalled();
  });
});
