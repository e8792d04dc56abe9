interface SpinnerProps {
  className?: string;
}

/** A small ring that turns while something is under way; it takes the colour of the text. */
export function Spinner({ className = 'w-4 h-4' }: SpinnerProps) {
  return (
    <span
      aria-hidden="true"
      className={`inline-block shrink-0 animate-spin rounded-full border-2 border-current border-t-transparent ${className}`}
    />
  );
}
