// The ways to reach support, inside the main menu. The menu stays open after each action.
import { useEffect, useRef } from 'react';
import { SUPPORT_EMAIL, copySupportEmail, openSupportChat, openSupportEmail } from './supportContact';

export const COPIED_FOR_MS = 2_000;

interface SupportPanelProps {
  copied: boolean;
  onCopiedChange: (copied: boolean) => void;
}

export function SupportPanel({ copied, onCopiedChange }: SupportPanelProps) {
  const resetTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (resetTimer.current !== null) clearTimeout(resetTimer.current);
    },
    [],
  );

  const copy = async () => {
    if (!(await copySupportEmail())) return;
    onCopiedChange(true);
    // A second press while the label shows "Copiado" keeps the first press's two seconds.
    if (resetTimer.current !== null) return;
    resetTimer.current = setTimeout(() => {
      resetTimer.current = null;
      onCopiedChange(false);
    }, COPIED_FOR_MS);
  };

  const actionClass =
    'px-2 py-1 rounded-md text-[11px] text-gray-300 border border-gray-700/60 hover:bg-gray-800 hover:text-white';
  return (
    <div className="mx-1 mb-1 mt-0.5 rounded-md bg-gray-800/50 px-2.5 py-2 text-xs text-gray-300">
      <p className="text-gray-400">Dúvidas ou problemas? Fale com a gente:</p>
      <div className="mt-1.5 flex items-center gap-1.5">
        <button
          type="button"
          title="Abrir no app de e-mail"
          onClick={() => void openSupportEmail()}
          className="min-w-0 truncate text-left text-primary-300 underline-offset-2 hover:underline"
        >
          {SUPPORT_EMAIL}
        </button>
        <button type="button" title="Copiar e-mail" onClick={() => void copy()} className={actionClass}>
          {copied ? 'Copiado' : 'Copiar'}
        </button>
      </div>
      <button
        type="button"
        title="Falar com o suporte no WhatsApp"
        onClick={() => void openSupportChat()}
        className={`${actionClass} mt-1.5 w-full`}
      >
        WhatsApp
      </button>
    </div>
  );
}
