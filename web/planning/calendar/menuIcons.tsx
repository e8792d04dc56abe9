// Small stroke icons of the event menu.
const paths = {
  play: 'M6 4.5v11l9-5.5z',
  check: 'M4.5 10.5l3.5 3.5 7.5-8',
  calendar: 'M4 6.5h12v9.5H4zM4 9.5h12M7.5 4v3M12.5 4v3',
  trash: 'M5 6.5h10M8 6.5V5h4v1.5M6.5 6.5l.7 9.5h5.6l.7-9.5',
  chevron: 'M6 8l4 4 4-4',
  close: 'M6 6l8 8M14 6l-8 8',
} as const;

export function MenuIcon({ name, className = 'h-4 w-4' }: { name: keyof typeof paths; className?: string }) {
  return (
    <svg
      viewBox="0 0 20 20"
      className={className}
      fill="none"
      stroke="currentColor"
      strokeWidth={1.6}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <path d={paths[name]} />
    </svg>
  );
}
