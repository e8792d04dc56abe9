interface OnboardingStepperProps {
  total: number;
  /** Index of the step shown, from 0. */
  current: number;
  onSelect: (index: number) => void;
}

/** One bar per step; the bars of steps already passed lead back to them. */
export function OnboardingStepper({ total, current, onSelect }: OnboardingStepperProps) {
  return (
    <div className="flex items-center gap-[0.625rem]">
      {Array.from({ length: total }, (_, index) => {
        const label = `Passo ${index + 1}`;
        if (index === current) {
          return (
            <span
              key={index}
              aria-label={label}
              className="h-[0.25rem] w-[2.75rem] rounded-full bg-[#c9a8f5]"
            />
          );
        }
        if (index < current) {
          return (
            <button
              key={index}
              type="button"
              aria-label={label}
              onClick={() => onSelect(index)}
              className="h-[0.25rem] w-[34px] rounded-full bg-[#6a5a8f] hover:bg-[#7d6aa5] transition-colors"
            />
          );
        }
        return (
          <span key={index} aria-label={label} className="h-[0.25rem] w-[34px] rounded-full bg-gray-700" />
        );
      })}
    </div>
  );
}
