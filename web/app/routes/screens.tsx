// The screens the root mounts, each built in its own area of the app. A screen that does not
// exist yet renders nothing in its place.
import type { ComponentType } from 'react';

export { GoogleCallbackPage } from '../../shell/handoff';
export { TaskWindowPage } from '../../planning/focus/TaskWindowPage';
export { CalendarPage } from '../../planning/main/CalendarPage';
export { UpdateBanner } from '../../update/UpdateBanner';

export type OnboardingStartStep = 'welcome' | 'name';

export interface OnboardingFlowProps {
  isOpen: boolean;
  onComplete: () => void;
  initialStep: OnboardingStartStep;
}

export const OnboardingFlow: ComponentType<OnboardingFlowProps> = () => null;
