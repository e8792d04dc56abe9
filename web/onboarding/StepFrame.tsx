import { useState, type ReactNode } from 'react';
import type { StepDirection } from './steps';

interface StepFrameProps {
  direction: StepDirection;
  children: ReactNode;
}

/**
 * A step's content, entering from the side it comes from. Mounted fresh for every step; once its
 * own entry has ended it drops the animation, so no transform or filter lingers on the content
 * (a transform would become the containing block of the pickers' fixed layers).
 */
export function StepFrame({ direction, children }: StepFrameProps) {
  const [entered, setEntered] = useState(false);
  const entry = `${direction === 'back' ? 'step-in-left' : 'step-in-right'} 0.45s cubic-bezier(0.16, 1, 0.3, 1) both`;
  return (
    <div
      data-testid="onboarding-step"
      style={entered ? { animation: 'none', transform: 'none', filter: 'none' } : { animation: entry }}
      onAnimationEnd={(event) => {
        if (event.target === event.currentTarget) setEntered(true);
      }}
    >
      {children}
    </div>
  );
}
