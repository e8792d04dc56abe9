import { newPauseDraft, PauseListEditor, type PauseDraft } from '../../account/pauses';
import { StepFooter } from '../StepFooter';
import { StepIntro } from '../StepIntro';

interface PausesStepProps {
  pauses: PauseDraft[];
  setPauses: (pauses: PauseDraft[]) => void;
  onSubmit: () => void;
  onSkip: () => void;
  submitting: boolean;
}

export function PausesStep({ pauses, setPauses, onSubmit, onSkip, submitting }: PausesStepProps) {
  return (
    <div>
      <StepIntro
        heading="Intervalos de pausa"
        text="Janelas em que nada será agendado, a menos que você peça explicitamente."
      />
      <div className="mt-8">
        <PauseListEditor pauses={pauses} onChange={setPauses} weekdaySize="md" createPause={newPauseDraft} />
      </div>
      <StepFooter
        onNext={onSubmit}
        nextLabel="Continuar"
        submitting={submitting}
        primaryLoading={submitting}
        onSkip={onSkip}
      />
    </div>
  );
}
