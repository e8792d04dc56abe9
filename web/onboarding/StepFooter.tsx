import { SpinnerIcon } from '../shell/kit';

interface StepFooterProps {
  onNext: () => void;
  nextLabel: string;
  submitting?: boolean;
  primaryLoading?: boolean;
  nextDisabled?: boolean;
  onSkip?: () => void;
  skipLabel?: string;
}

export function StepFooter({
  onNext,
  nextLabel,
  submitting = false,
  primaryLoading = false,
  nextDisabled = false,
  onSkip,
  skipLabel = 'Pular',
}: StepFooterProps) {
  return (
    <div className="mt-8 flex items-center justify-center gap-3">
      {onSkip && (
        <button
          type="button"
          onClick={onSkip}
          disabled={submitting}
          className="rounded-full border border-gray-600 px-6 py-2.5 text-sm font-medium text-gray-200 hover:border-gray-400 hover:text-white disabled:opacity-50 transition-colors"
        >
          {skipLabel}
        </button>
      )}
      <button
        type="button"
        onClick={onNext}
        disabled={submitting || nextDisabled}
        className="inline-flex items-center gap-2 rounded-full bg-white px-7 py-2.5 text-sm font-semibold text-gray-900 hover:bg-gray-100 disabled:opacity-40 transition-colors"
      >
        {primaryLoading && <SpinnerIcon />}
        {nextLabel}
      </button>
    </div>
  );
}
