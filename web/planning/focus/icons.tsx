// The small line icons of the focus window's controls.
const common = {
  width: 18,
  height: 18,
  viewBox: '0 0 24 24',
  fill: 'none',
  stroke: 'currentColor',
  strokeWidth: 2,
  strokeLinecap: 'round' as const,
  strokeLinejoin: 'round' as const,
  'aria-hidden': true,
};

export const RestartIcon = () => (
  <svg {...common}>
    <path d="M3 12a9 9 0 1 0 3-6.7" />
    <path d="M3 4v5h5" />
  </svg>
);

export const PauseIcon = () => (
  <svg {...common}>
    <path d="M9 5v14M15 5v14" />
  </svg>
);

export const PlayIcon = () => (
  <svg {...common}>
    <path d="M8 5l11 7-11 7z" />
  </svg>
);

export const CheckIcon = ({ size = 18, className = '' }: { size?: number; className?: string }) => (
  <svg {...common} width={size} height={size} className={className}>
    <path d="M5 12.5l4.5 4.5L19 7.5" />
  </svg>
);

export const Spinner = () => (
  <span
    role="status"
    aria-label="Concluindo"
    className="h-4 w-4 animate-spin rounded-full border-2 border-white/30 border-t-white"
  />
);
