import { useEffect, useState } from 'react';
import { OrbBadge } from '../../shell/kit';

export const WELCOME_BUTTON_DELAY_MS = 1_100;

interface WelcomeStepProps {
  onContinue: () => void;
}

export function WelcomeStep({ onContinue }: WelcomeStepProps) {
  // The button waits for the orb and the heading to settle before it can be pressed.
  const [ready, setReady] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setReady(true), WELCOME_BUTTON_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  return (
    <div className="flex flex-col items-center text-center">
      <div className="relative flex items-center justify-center" style={{ width: 240, height: 240 }}>
        <div
          aria-hidden="true"
          className="welcome-halo absolute"
          style={{
            width: 440,
            height: 440,
            // A soft disc drawn by its gradient, not by a blur filter: a filter is drawn within
            // a box of its own, whose edge shows as a square where the page is drawn on the CPU.
            // The colour carries the 30 %, so the animations' opacity scales it.
            background:
              'radial-gradient(closest-side, rgba(143, 123, 216, 0.3) 40%, rgba(143, 123, 216, 0.2) 60%, rgba(143, 123, 216, 0.07) 82%, rgba(143, 123, 216, 0) 100%)',
          }}
        />
        <div
          className="relative"
          style={{ animation: 'velunta-logo-rise 1.2s cubic-bezier(0.16, 1, 0.3, 1) forwards' }}
        >
          <OrbBadge size={128} />
        </div>
      </div>
      <h1
        className="mt-4 font-display text-[32px] leading-tight text-white"
        style={{ opacity: 0, animation: 'velunta-fade-up 0.8s 0.5s ease-out forwards' }}
      >
        Bem-vindo(a) ao Velunta
      </h1>
      <button
        type="button"
        onClick={onContinue}
        disabled={!ready}
        className="mt-10 rounded-full bg-white px-9 py-3 text-sm font-semibold text-gray-900 hover:bg-gray-100"
        style={{
          opacity: ready ? 1 : 0,
          transform: ready ? 'none' : 'translateY(8px)',
          transition: 'opacity 300ms ease-out, transform 300ms ease-out',
        }}
      >
        Começar
      </button>
    </div>
  );
}
