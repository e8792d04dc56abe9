// The ring of a running "Encaixar": it empties over 6 seconds through the theme's animation;
// pressing it cancels.
import { ACCENT } from './rowSizes';

const RING_LENGTH = 62.83; // 2π × 10

export function FitCountdownButton({ onCancel }: { onCancel: () => void }) {
  return (
    <button
      type="button"
      title="Cancelar"
      aria-label="Cancelar"
      onClick={onCancel}
      className="group/ring relative flex h-[1.5rem] w-[1.5rem] shrink-0 items-center justify-center"
    >
      <svg viewBox="0 0 24 24" className="absolute inset-0 h-full w-full -rotate-90" aria-hidden="true">
        <circle cx="12" cy="12" r="10" fill="none" stroke="rgba(255,255,255,0.12)" strokeWidth="2" />
        <circle
          data-testid="fit-countdown-ring"
          cx="12"
          cy="12"
          r="10"
          fill="none"
          stroke={ACCENT}
          strokeWidth="2"
          strokeLinecap="round"
          strokeDasharray={RING_LENGTH}
          style={{ animation: 'encaixar-countdown 6s linear forwards' }}
        />
      </svg>
      <span
        aria-hidden="true"
        className="relative text-[0.6rem] text-gray-300 opacity-0 group-hover/ring:opacity-100"
      >
        ✕
      </span>
    </button>
  );
}
