interface ErrorBoxProps {
  children: string;
  className?: string;
}

/** A failure told in words, red on dark red. */
export function ErrorBox({ children, className = '' }: ErrorBoxProps) {
  return (
    <div
      role="alert"
      className={`rounded-lg border border-red-900/60 bg-red-950/60 px-3 py-2 text-sm text-red-300 ${className}`}
    >
      {children}
    </div>
  );
}
