// The screens the root mounts, each built in its own area of the app.
export { GoogleCallbackPage } from '../../shell/handoff';
export { TaskWindowPage } from '../../planning/focus/TaskWindowPage';
export { CalendarPage } from '../../main/CalendarPage';
export { UpdateBanner } from '../../update/UpdateBanner';
export { OnboardingFlow } from '../../onboarding';
