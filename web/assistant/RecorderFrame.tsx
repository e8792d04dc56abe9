// A composer's own controls with the recording controls laid over them in the same box: while a
// note is in progress the controls fade out and the recording bar fades in.
import type { ReactNode } from 'react';
import { RecorderBar } from './RecorderBar';
import type { VoiceRecorder } from './useVoiceRecorder';

export const RECORDER_TRANSITION =
  'opacity 360ms cubic-bezier(.22,.9,.24,1), transform 360ms cubic-bezier(.22,.9,.24,1)';

export interface RecorderFrameProps {
  recorder: VoiceRecorder;
  className?: string;
  innerClassName?: string;
  children: ReactNode;
}

export function recorderLayerStyle(shown: boolean) {
  return {
    opacity: shown ? 1 : 0,
    transform: shown ? 'scale(1)' : 'scale(0.98)',
    pointerEvents: shown ? ('auto' as const) : ('none' as const),
    transition: RECORDER_TRANSITION,
  };
}

export function RecorderFrame({
  recorder,
  className = '',
  innerClassName = '',
  children,
}: RecorderFrameProps) {
  const noting = recorder.state !== 'idle';
  return (
    <div className={`relative ${className}`}>
      <div className={innerClassName} style={recorderLayerStyle(!noting)}>
        {children}
      </div>
      <div
        className={`absolute inset-0 flex items-center ${innerClassName}`}
        style={recorderLayerStyle(noting)}
        inert={!noting}
      >
        <RecorderBar recorder={recorder} />
      </div>
    </div>
  );
}
