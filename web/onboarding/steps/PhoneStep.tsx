import { formatPhoneDisplay, isValidPhone, phoneDigits } from '../phone';
import { StepFooter } from '../StepFooter';
import { StepIntro } from '../StepIntro';
import { ProfileDisc } from './ProfileDisc';
import { useFocusSoon } from './useFocusSoon';

interface PhoneStepProps {
  /** Digits only. */
  value: string;
  setValue: (value: string) => void;
  onNext: () => void;
  /** The value is being saved. */
  saving?: boolean;
  onSkip: () => void;
}

export function PhoneStep({ value, setValue, onNext, onSkip, saving = false }: PhoneStepProps) {
  const inputRef = useFocusSoon<HTMLInputElement>();
  const valid = isValidPhone(value);
  return (
    <div>
      <ProfileDisc />
      <StepIntro heading="Seu telefone" text="Com DDD, para perguntarmos mais tarde sobre sua experiência." />
      <input
        ref={inputRef}
        id="onb-phone-input"
        type="tel"
        inputMode="numeric"
        value={formatPhoneDisplay(value)}
        placeholder="(00) 00000-0000"
        autoComplete="tel-national"
        onChange={(event) => setValue(phoneDigits(event.target.value))}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && valid) onNext();
        }}
        className="mt-8 w-full bg-transparent border-0 border-b border-gray-700 focus:border-[#c9a8f5] outline-none text-center text-2xl tabular-nums text-white placeholder:text-gray-600 pb-2 transition-colors"
      />
      <p className="mt-2 h-5 text-center text-xs text-gray-400">
        {value !== '' && !valid ? 'DDD + número, como no exemplo.' : ''}
      </p>
      <StepFooter
        onNext={onNext}
        nextLabel="Continuar"
        nextDisabled={!valid}
        onSkip={onSkip}
        submitting={saving}
        primaryLoading={saving}
      />
    </div>
  );
}
