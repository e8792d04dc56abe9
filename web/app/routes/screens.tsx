import { lazy } from 'react';

// The screens the root mounts, each built in its own area of the app.
export { GoogleCallbackPage } from '../../shell/handoff';
export { TaskWindowPage } from '../../planning/focus/TaskWindowPage';
export { CalendarPage } from '../../main/CalendarPage';
export { UpdateBanner } from '../../update/UpdateBanner';

// Only a new or signed-out user walks the onboarding: it loads when it is first shown.
export const OnboardingFlow = lazy(() =>
  import('../../onboarding').then((module) => ({ default: module.OnboardingFlow })),
);
