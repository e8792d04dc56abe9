import { StepFooter } from '../StepFooter';
import { StepIntro } from '../StepIntro';
import { ProfileDisc } from './ProfileDisc';
import { useFocusSoon } from './useFocusSoon';

interface NameStepProps {
  value: string;
  setValue: (value: string) => void;
  onNext: () => void;
  /** The value is being saved. */
  saving?: boolean;
}

export function NameStep({ value, setValue, onNext, saving = false }: NameStepProps) {
  const inputRef = useFocusSoon<HTMLInputElement>();
  const blank = value.trim() === '';
  return (
    <div>
      <ProfileDisc />
      <StepIntro heading="Como posso te chamar?" text="Só pra deixar as coisas mais nossas." />
      <input
        ref={inputRef}
        id="onb-name-input"
        type="text"
        value={value}
        placeholder="seu primeiro nome"
        autoComplete="given-name"
        onChange={(event) => setValue(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !blank) onNext();
        }}
        className="mt-8 w-full bg-transparent border-0 border-b border-gray-700 focus:border-[#c9a8f5] outline-none text-center text-2xl text-white placeholder:text-gray-600 pb-2 transition-colors"
      />
      <StepFooter
        onNext={onNext}
        nextLabel="Continuar"
        nextDisabled={blank}
        submitting={saving}
        primaryLoading={saving}
      />
    </div>
  );
}
