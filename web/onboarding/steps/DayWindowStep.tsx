import { TimePicker } from '../../shell/kit';
import { StepFooter } from '../StepFooter';
import { StepIntro } from '../StepIntro';

interface DayWindowStepProps {
  dayStart: string;
  dayEnd: string;
  setDayStart: (value: string) => void;
  setDayEnd: (value: string) => void;
  onNext: () => void;
}

export function DayWindowStep({ dayStart, dayEnd, setDayStart, setDayEnd, onNext }: DayWindowStepProps) {
  return (
    <div>
      <StepIntro heading="Quando começa e termina seu dia?" text="Nada será agendado fora dessa janela." />
      <div className="mt-8 flex items-center justify-center gap-4 text-2xl">
        <TimePicker value={dayStart} onChange={setDayStart} itemClassName="text-base" />
        <span className="text-gray-500">—</span>
        <TimePicker value={dayEnd} onChange={setDayEnd} itemClassName="text-base" />
      </div>
      <StepFooter onNext={onNext} nextLabel="Continuar" />
    </div>
  );
}
