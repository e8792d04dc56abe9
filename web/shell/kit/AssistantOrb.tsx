// The assistant's animated avatar; its gradient and morphing come from the theme's orb classes.
export interface AssistantOrbProps {
  size?: number;
  active?: boolean;
  className?: string;
}

export function AssistantOrb({ size = 40, active = false, className = '' }: AssistantOrbProps) {
  const classes = ['mavi-orb', active ? 'mavi-orb-active' : '', className].filter(Boolean).join(' ');
  return (
    <span aria-hidden="true" className={classes} style={{ width: size, height: size }}>
      <span className="mavi-orb-plasma" />
      <span className="mavi-orb-highlight" />
    </span>
  );
}
