// The "Menu" button and its list: Google calendars, the presentation, settings, support, sign-out.
import { useCallback, useRef, useState } from 'react';
import { ChevronDownIcon, dropdownDividerClass, dropdownItemClass, dropdownPanelClass } from '../shell/kit';
import { SupportPanel } from './SupportPanel';
import { usePressOutside } from '../shell/kit/usePressOutside';

interface MainMenuProps {
  googleConnected: boolean;
  onOpenGoogle: () => void;
  onOpenIntro: () => void;
  onOpenSettings: () => void;
  onSignOut: () => void;
}

export function MainMenu({
  googleConnected,
  onOpenGoogle,
  onOpenIntro,
  onOpenSettings,
  onSignOut,
}: MainMenuProps) {
  const [open, setOpen] = useState(false);
  const [supportOpen, setSupportOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  const container = useRef<HTMLDivElement>(null);
  const close = useCallback(() => {
    setOpen(false);
    setSupportOpen(false);
  }, []);
  usePressOutside(open, container, close, { capture: false });

  const choose = (action: () => void) => () => {
    close();
    action();
  };

  return (
    <div ref={container} className="relative">
      <button
        type="button"
        title="Menu"
        aria-label="Menu"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => {
          setOpen((was) => !was);
          setSupportOpen(false);
        }}
        className="flex h-8 w-8 items-center justify-center rounded-full text-gray-300 hover:bg-gray-800 hover:text-white"
      >
        <svg aria-hidden="true" viewBox="0 0 24 24" className="h-4 w-4" fill="currentColor">
          <circle cx="12" cy="5" r="1.8" />
          <circle cx="12" cy="12" r="1.8" />
          <circle cx="12" cy="19" r="1.8" />
        </svg>
      </button>
      {open && (
        <div role="menu" className={`${dropdownPanelClass} right-0 top-full mt-1 w-64`}>
          <button
            type="button"
            role="menuitem"
            title={googleConnected ? 'Gerenciar agendas do Google' : 'Conectar Google Agenda'}
            onClick={choose(onOpenGoogle)}
            className={dropdownItemClass}
          >
            {googleConnected ? 'Agendas do Google' : 'Conectar Google'}
          </button>
          <button
            type="button"
            role="menuitem"
            title="Rever a apresentação"
            onClick={choose(onOpenIntro)}
            className={dropdownItemClass}
          >
            Rever apresentação
          </button>
          <button
            type="button"
            role="menuitem"
            title="Editar janela do dia e pausas"
            onClick={choose(onOpenSettings)}
            className={dropdownItemClass}
          >
            Configurações
          </button>
          <button
            type="button"
            role="menuitem"
            title="Falar com o suporte"
            aria-expanded={supportOpen}
            onClick={() => {
              setSupportOpen((was) => !was);
              setCopied(false);
            }}
            className={dropdownItemClass}
          >
            Suporte
            <ChevronDownIcon className={`h-3 w-3 transition-transform ${supportOpen ? 'rotate-180' : ''}`} />
          </button>
          {supportOpen && <SupportPanel copied={copied} onCopiedChange={setCopied} />}
          <div className={dropdownDividerClass} />
          <button type="button" role="menuitem" onClick={choose(onSignOut)} className={dropdownItemClass}>
            Sair
          </button>
        </div>
      )}
    </div>
  );
}
