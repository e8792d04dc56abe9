import { CloseIcon } from '../shell/kit';

interface IntegrationHeaderProps {
  title: string;
  onClose?: () => void;
}

/** The heading of an integration panel, with its close button when it can be closed. */
export function IntegrationHeader({ title, onClose }: IntegrationHeaderProps) {
  return (
    <div className="flex items-start justify-between gap-3 px-5 pt-5 pb-3">
      <div className="min-w-0">
        <p className="text-[10px] font-semibold uppercase tracking-[0.14em] text-gray-500">Integração</p>
        <h2 className="mt-0.5 text-lg font-semibold text-white">{title}</h2>
      </div>
      {onClose && (
        <button
          type="button"
          title="Fechar"
          aria-label="Fechar"
          onClick={onClose}
          className="flex h-7 w-7 shrink-0 items-center justify-center rounded-md text-gray-400 hover:bg-gray-800 hover:text-white"
        >
          <CloseIcon className="h-4 w-4" />
        </button>
      )}
    </div>
  );
}
