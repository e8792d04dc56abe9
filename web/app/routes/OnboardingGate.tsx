import { Suspense } from 'react';
import { useAuth } from '../../account/AuthProvider';
import { useUser } from '../../account/UserProvider';
import type { OnboardingStep } from '../../onboarding';
import { OnboardingFlow } from './screens';

function startStep(
  auth: { isAuthenticated: boolean; isLoading: boolean },
  profile: { user: { onboardingCompletedAt?: unknown } | null; isLoading: boolean },
): OnboardingStep | null {
  if (auth.isLoading) return null;
  if (!auth.isAuthenticated) return 'welcome';
  if (!profile.user) return null;
  return profile.user.onboardingCompletedAt ? null : 'name';
}

// The flow closes itself by completing the profile, which this gate then sees.
const ignoreCompletion = () => {};

/** The first-run overlay: sign-in for a signed-out user, the profile steps for a new one. */
export function OnboardingGate() {
  const step = startStep(useAuth(), useUser());
  if (!step) return null;
  // Keyed by step: after signing in, the flow starts afresh at "name". Nothing is drawn while
  // the flow loads: the screen below is already the overlay's dark ground.
  return (
    <Suspense fallback={null}>
      <OnboardingFlow key={step} isOpen initialStep={step} onComplete={ignoreCompletion} />
    </Suspense>
  );
}
