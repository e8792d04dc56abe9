// The first-run overlay: greeting and sign-in for a signed-out user; name, phone, day window,
// pauses and the first planned day for a new one. It never closes itself: the root's gate takes
// it away once the profile carries its completion.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { useLatest } from '../shell/kit/useLatest';
import { createPortal } from 'react-dom';
import { useAuth } from '../account/AuthProvider';
import { pauseRoutineFields, type PauseDraft } from '../account/pauses';
import {
  onboardingCompletionRequest,
  routineService,
  type OnboardingCompletionAnswer,
} from '../account/routineService';
import { useUser } from '../account/UserProvider';
import { userService } from '../account/userService';
import { ErrorBox } from '../shell/kit';
import { AuthForm } from './AuthForm';
import { describeError, reasonOrFallback } from '../shell/describeError';
import { OnboardingStepper } from './OnboardingStepper';
import { isValidPhone } from './phone';
import { BrainDumpStep } from './planning/BrainDumpStep';
import { BuildingDayStep } from './planning/BuildingDayStep';
import { StepFrame } from './StepFrame';
import { contentWidthClass, onboardingSteps, type OnboardingStep, type StepDirection } from './steps';
import { DayWindowStep } from './steps/DayWindowStep';
import { NameStep } from './steps/NameStep';
import { PausesStep } from './steps/PausesStep';
import { PhoneStep } from './steps/PhoneStep';
import { WelcomeStep } from './steps/WelcomeStep';

export interface OnboardingFlowProps {
  isOpen: boolean;
  onComplete: () => void;
  initialStep?: OnboardingStep;
}

const lunchPause: PauseDraft = { name: 'Almoço', startTime: '12:00', endTime: '13:00', daysOfWeek: [] };

/** The answer's value for the key when it sent one; an answer lacking it keeps the profile's. */
function answered<K extends 'startTime' | 'endTime' | 'onboardingCompletedAt'>(
  answer: OnboardingCompletionAnswer,
  key: K,
  held: string | Date | null | undefined,
) {
  const value = typeof answer === 'object' && answer !== null ? answer[key] : undefined;
  return value === undefined ? held : value;
}

/** While the overlay is shown the page behind it does not scroll. */
function useBodyScrollLock(locked: boolean) {
  useLayoutEffect(() => {
    if (!locked) return;
    const previous = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      document.body.style.overflow = previous;
    };
  }, [locked]);
}

export function OnboardingFlow({ isOpen, onComplete, initialStep = 'welcome' }: OnboardingFlowProps) {
  const { isAuthenticated } = useAuth();
  const { user, setUser, refreshUser } = useUser();
  const [step, setStep] = useState<OnboardingStep>(initialStep);
  const [direction, setDirection] = useState<StepDirection>('forward');
  const [name, setName] = useState('');
  const [phone, setPhone] = useState('');
  const [dayStart, setDayStart] = useState('07:00');
  const [dayEnd, setDayEnd] = useState('23:00');
  const [pauses, setPauses] = useState<PauseDraft[]>([lunchPause]);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  useBodyScrollLock(isOpen);

  // The profile held when an answer lands, not the one of the render that sent the request.
  const profileRef = useLatest(user);

  // The step on screen when an answer lands: an answer for a step the user has left moves nobody.
  const stepRef = useRef(step);
  const go = useCallback((next: OnboardingStep, towards: StepDirection = 'forward') => {
    stepRef.current = next;
    setDirection(towards);
    setStep(next);
  }, []);
  const goFrom = (from: OnboardingStep, next: OnboardingStep) => {
    if (stepRef.current === from) go(next);
  };

  // A profile field is sent once per press; its failure is dropped and the flow goes on. While
  // it is under way the step shows it.
  const [savingProfileOf, setSavingProfileOf] = useState<OnboardingStep | null>(null);
  const updatingProfile = useRef<OnboardingStep | null>(null);
  const updateProfileThen = async (
    changes: { name: string } | { phone: string },
    from: OnboardingStep,
    next: OnboardingStep,
  ) => {
    if (updatingProfile.current === from) return;
    updatingProfile.current = from;
    setSavingProfileOf(from);
    try {
      setUser(await userService.updateMe(changes));
    } catch {
      // The profile keeps its old value.
    } finally {
      if (updatingProfile.current === from) {
        updatingProfile.current = null;
        setSavingProfileOf(null);
      }
    }
    goFrom(from, next);
  };

  const submitCompletion = async (markComplete: boolean, list: PauseDraft[] = pauses) => {
    const answer = await routineService.completeOnboarding(
      onboardingCompletionRequest({
        dayStartTime: dayStart,
        dayEndTime: dayEnd,
        routines: list.map((pause) => pauseRoutineFields(pause)),
        markComplete,
      }),
    );
    const held = profileRef.current;
    if (held) {
      setUser({
        ...held,
        startTime: answered(answer, 'startTime', held.startTime) as string | null | undefined,
        endTime: answered(answer, 'endTime', held.endTime) as string | null | undefined,
        onboardingCompletedAt: answered(answer, 'onboardingCompletedAt', held.onboardingCompletedAt),
      });
    }
    await refreshUser();
    return answer;
  };

  const savePauses = async (list?: PauseDraft[]) => {
    setSubmitting(true);
    setError(null);
    if (list) setPauses(list);
    try {
      await submitCompletion(false, list ?? pauses);
      goFrom('pauses', 'braindump');
    } catch (failure) {
      setError(reasonOrFallback(failure, 'Erro ao salvar suas preferências'));
    } finally {
      setSubmitting(false);
    }
  };

  const finish = async () => {
    setSubmitting(true);
    setError(null);
    try {
      await submitCompletion(true);
      // Submitting stays set: the button keeps its spinner until the overlay goes.
      onComplete();
    } catch (failure) {
      setError(describeError(failure, 'Erro ao concluir a configuração.'));
      setSubmitting(false);
    }
  };

  if (!isOpen) return null;

  const stepIndex = onboardingSteps.indexOf(step);

  const content = (() => {
    switch (step) {
      case 'welcome':
        return <WelcomeStep onContinue={() => go(isAuthenticated ? 'name' : 'auth')} />;
      case 'auth':
        return (
          <AuthForm
            onAuthenticated={() => void refreshUser().then(() => go('name'))}
            onBack={() => go('welcome', 'back')}
          />
        );
      case 'name':
        return (
          <NameStep
            value={name}
            setValue={setName}
            saving={savingProfileOf === 'name'}
            onNext={() => {
              const trimmed = name.trim();
              if (trimmed !== '') void updateProfileThen({ name: trimmed }, 'name', 'phone');
            }}
          />
        );
      case 'phone':
        return (
          <PhoneStep
            value={phone}
            setValue={setPhone}
            saving={savingProfileOf === 'phone'}
            onNext={() => {
              if (isValidPhone(phone)) void updateProfileThen({ phone }, 'phone', 'day');
            }}
            onSkip={() => go('day')}
          />
        );
      case 'day':
        return (
          <DayWindowStep
            dayStart={dayStart}
            dayEnd={dayEnd}
            setDayStart={setDayStart}
            setDayEnd={setDayEnd}
            onNext={() => go('pauses')}
          />
        );
      case 'pauses':
        return (
          <PausesStep
            pauses={pauses}
            setPauses={setPauses}
            onSubmit={() => void savePauses()}
            onSkip={() => void savePauses([])}
            submitting={submitting}
          />
        );
      case 'braindump':
        return <BrainDumpStep onApproved={() => go('building')} onSkip={() => go('building')} />;
      case 'building':
        return <BuildingDayStep name={name.trim()} onEnter={() => void finish()} entering={submitting} />;
    }
  })();

  return createPortal(
    <div
      data-testid="onboarding-overlay"
      data-velunta-drag-region="true"
      className="fixed inset-0 z-[200] flex flex-col items-center justify-center overflow-y-auto px-6 py-20"
      style={{ background: 'radial-gradient(130% 100% at 50% -10%, #161d2e, #0a0d15 68%)' }}
    >
      {stepIndex >= 0 && (
        <div data-velunta-drag-region="false" className="absolute left-1/2 top-[2.25rem] -translate-x-1/2">
          <OnboardingStepper
            total={onboardingSteps.length}
            current={stepIndex}
            onSelect={(index) => go(onboardingSteps[index] ?? step, 'back')}
          />
        </div>
      )}
      <div data-velunta-drag-region="false" className={`my-auto w-full ${contentWidthClass(step)}`}>
        <StepFrame key={step} direction={direction}>
          {content}
        </StepFrame>
        {error && <ErrorBox className="mt-5 text-center">{error}</ErrorBox>}
      </div>
    </div>,
    document.body,
  );
}
