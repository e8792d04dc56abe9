// The controls of a note in progress: cancel, the live meter with what is happening, and send.
// Pressing them leaves the keyboard focus where it was (the composer behind keeps it).
import type { MouseEvent } from 'react';
import { ArrowUpIcon, CloseIcon, SpinnerIcon } from '../shell/kit';
import { LevelMeter } from './LevelMeter';
import type { VoiceRecorder } from './useVoiceRecorder';

const keepFocus = (event: MouseEvent) => event.preventDefault();

export function RecorderBar({ recorder }: { recorder: VoiceRecorder }) {
  const transcribing = recorder.state === 'transcribing';
  return (
    <div className="flex w-full items-center gap-3">
      <button
        type="button"
        title="Cancelar"
        aria-label="Cancelar gravação"
        disabled={transcribing}
        onMouseDown={keepFocus}
        onClick={recorder.cancel}
        className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-[#1b2130] text-gray-300 transition-colors hover:bg-[#262e42] hover:text-white disabled:opacity-40"
      >
        <CloseIcon className="h-4 w-4" />
      </button>
      <div className="flex min-w-0 flex-1 items-center justify-center gap-2.5 text-[#c9a8f5]">
        <LevelMeter active={recorder.state === 'recording'} sample={recorder.sampleLevels} />
        <span className="text-xs text-gray-300">{transcribing ? 'Transcrevendo' : 'Ouvindo'}</span>
      </div>
      <button
        type="button"
        title="Enviar"
        aria-label="Enviar"
        disabled={transcribing}
        onMouseDown={keepFocus}
        onClick={recorder.stop}
        className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-[#c9a8f5] text-[#1a1420] transition-opacity hover:opacity-90 disabled:opacity-60"
      >
        {transcribing ? <SpinnerIcon className="h-4 w-4" /> : <ArrowUpIcon className="h-4 w-4" />}
      </button>
    </div>
  );
}
