// The two-slide presentation over the whole window. It writes nothing itself: the caller's
// `onDone` closes it and remembers that it was seen.
import { Player } from '@remotion/player';
import { useState } from 'react';
import { createPortal } from 'react-dom';
import { INTRO_FPS, INTRO_FRAMES, INTRO_HEIGHT, INTRO_WIDTH } from './introStyle';
import { introSlides } from './introSlides';

export function IntroCarousel({ onDone }: { onDone: () => void }) {
  const [index, setIndex] = useState(0);
  const slide = introSlides[index] ?? introSlides[0]!;
  const last = index === introSlides.length - 1;

  return createPortal(
    <div
      data-velunta-drag-region="true"
      className="fixed inset-0 z-[190] flex items-center justify-center p-[1.5rem]"
      style={{ background: 'radial-gradient(130% 100% at 50% -10%, #161d2e, #0a0d15 68%)' }}
    >
      <div
        data-velunta-drag-region="false"
        role="dialog"
        aria-label={slide.title}
        className="w-full max-w-[42rem] overflow-hidden rounded-[20px] border border-gray-800 bg-[#0f1420] shadow-[0_24px_60px_rgba(0,0,0,0.55)]"
      >
        <Player
          key={slide.key}
          component={slide.animation}
          durationInFrames={INTRO_FRAMES}
          compositionWidth={INTRO_WIDTH}
          compositionHeight={INTRO_HEIGHT}
          fps={INTRO_FPS}
          autoPlay
          loop
          initiallyMuted
          numberOfSharedAudioTags={0}
          controls={false}
          clickToPlay={false}
          doubleClickToFullscreen={false}
          spaceKeyToPlayOrPause={false}
          style={{ width: '100%', aspectRatio: `${INTRO_WIDTH} / ${INTRO_HEIGHT}` }}
        />
        <div className="px-[1.75rem] pt-[1.25rem] pb-[1.5rem]">
          <h2 className="font-display text-[22px] leading-tight text-white">{slide.title}</h2>
          <p className="mt-[0.5rem] text-sm leading-relaxed text-gray-400">{slide.body}</p>
          <div className="mt-[1.5rem] flex items-center gap-[0.75rem]">
            <div aria-hidden="true" className="flex gap-[0.375rem]">
              {introSlides.map((each, at) => (
                <span
                  key={each.key}
                  className="h-[0.375rem] rounded-full transition-all"
                  style={{ width: at === index ? 18 : 6, background: at === index ? '#c9a8f5' : '#2b3348' }}
                />
              ))}
            </div>
            <div className="ml-auto flex items-center gap-[1rem]">
              {!last && (
                <button type="button" onClick={onDone} className="text-sm text-gray-600 hover:text-gray-400">
                  Pular
                </button>
              )}
              <button
                type="button"
                onClick={last ? onDone : () => setIndex(index + 1)}
                className="rounded-full bg-[#c9a8f5] px-[1.5rem] py-[0.5rem] text-sm font-semibold text-[#1a1420] hover:brightness-110"
              >
                {last ? 'Entendi' : 'Próximo'}
              </button>
            </div>
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
