const ROUNDING = '47% 53% 55% 45% / 48% 46% 54% 52%';

interface OrbBadgeProps {
  size?: number;
  className?: string;
}

/** The decorative orb that stands for the assistant in small places. */
export function OrbBadge({ size = 32, className = '' }: OrbBadgeProps) {
  return (
    <div
      aria-hidden="true"
      className={`relative shrink-0 overflow-hidden ${className}`}
      style={{
        width: size,
        height: size,
        borderRadius: ROUNDING,
        background: 'linear-gradient(140deg, #a795e0, #7a5fd0 52%, #5a469a)',
        boxShadow: '0 6px 18px rgba(122, 95, 208, 0.4)',
      }}
    >
      <div
        className="absolute inset-0"
        style={{
          borderRadius: ROUNDING,
          background: 'radial-gradient(circle at 30% 26%, rgba(255,255,255,0.72), rgba(255,255,255,0) 56%)',
        }}
      />
    </div>
  );
}
