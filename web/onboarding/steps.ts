// The onboarding's steps in the order of the flow, and which of them have a dot in the stepper.
export type OnboardingStep =
  'welcome' | 'auth' | 'name' | 'phone' | 'day' | 'pauses' | 'braindump' | 'building';

export const onboardingSteps: readonly OnboardingStep[] = [
  'name',
  'phone',
  'day',
  'pauses',
  'braindump',
  'building',
];

export type StepDirection = 'forward' | 'back';

/** The content column's largest width for the step. */
export function contentWidthClass(step: OnboardingStep): string {
  if (step === 'braindump' || step === 'building') return 'max-w-[36rem]';
  if (step === 'pauses') return 'max-w-[32rem]';
  return 'max-w-[28rem]';
}
