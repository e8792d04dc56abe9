// Connecting the Google account and choosing which of its calendars the planner shows. Nothing is
// sent until "Salvar".
import { useEffect, useState } from 'react';
import { ErrorBox, GoogleMark, SpinnerIcon } from '../shell/kit';
import { summarizeFailure } from '../account/requestLog';
import type { GoogleConnecting } from '../planning/data/GoogleCalendarProvider';
import { googleCalendarService } from '../planning/data/googleCalendarService';
import type { GoogleCalendar } from '../planning/data/records';
import {
  isSelectionDirty,
  selectionSummary,
  storedSelection,
  toggled,
  withSavedSelection,
} from './googleSelection';
import {
  GOOGLE_DISCONNECT_FAILED_TEXT,
  GOOGLE_WAITING_HINT,
  GOOGLE_WAITING_TEXT,
  googleNotice,
} from './googleNotices';
import { IntegrationHeader } from './IntegrationHeader';

export interface GoogleCalendarsPanelProps {
  isConnected: boolean;
  /** Where a connection under way stands. */
  connecting?: GoogleConnecting;
  /** The backend's authorisation has expired: the account is to be connected again. */
  reauthRequired?: boolean;
  onConnect: () => void;
  /** Waits for a consent given after the wait ended, without opening another page. */
  onCheckAgain?: () => void;
  /** Resolves whether the link is gone; the panel says so when it is not. */
  onDisconnect: () => Promise<boolean> | void;
  onClose?: () => void;
  onSettingsChange?: () => void;
}

const panelClass =
  'w-[440px] max-w-full rounded-2xl border border-gray-800 bg-gray-900 shadow-[0_30px_80px_-20px_rgb(0_0_0_/_0.8)]';

export function GoogleCalendarsPanel(props: GoogleCalendarsPanelProps) {
  if (!props.isConnected) return <ConnectInvite {...props} />;
  return <CalendarChoice {...props} />;
}

function ConnectInvite({
  connecting = 'idle',
  reauthRequired = false,
  onConnect,
  onCheckAgain,
  onClose,
}: GoogleCalendarsPanelProps) {
  const waiting = connecting === 'waiting';
  const notice = googleNotice(connecting, reauthRequired);
  return (
    <div className={panelClass}>
      <IntegrationHeader title="Google Agenda" onClose={onClose} />
      <div className="px-5 pb-5">
        <p className="text-sm text-gray-400">
          Conecte sua conta do Google para ver seus eventos no calendário.
        </p>
        {notice && <ErrorBox className="mt-3">{notice}</ErrorBox>}
        {waiting && (
          <div role="status" className="mt-3 flex items-start gap-2.5 text-sm text-gray-200">
            <SpinnerIcon className="mt-0.5 h-4 w-4 shrink-0" />
            <span>
              {GOOGLE_WAITING_TEXT}
              <span className="mt-0.5 block text-xs text-gray-400">{GOOGLE_WAITING_HINT}</span>
            </span>
          </div>
        )}
        {connecting === 'timedOut' && onCheckAgain && (
          <button
            type="button"
            onClick={onCheckAgain}
            className="mt-4 w-full rounded-lg border border-gray-600 px-4 py-2.5 text-sm font-medium text-gray-100 hover:border-gray-400"
          >
            Verificar de novo
          </button>
        )}
        <button
          type="button"
          onClick={onConnect}
          disabled={waiting}
          className="mt-4 flex w-full items-center justify-center gap-2.5 rounded-lg bg-white px-4 py-2.5 text-sm font-medium text-gray-900 hover:bg-gray-100 disabled:opacity-50"
        >
          <GoogleMark />
          Conectar Google Agenda
        </button>
      </div>
    </div>
  );
}

function CalendarChoice({ onDisconnect, onClose, onSettingsChange }: GoogleCalendarsPanelProps) {
  const [calendars, setCalendars] = useState<GoogleCalendar[]>([]);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [disconnecting, setDisconnecting] = useState(false);

  // Mounted only while connected, so this loads when the panel opens connected and when the
  // connection is made while it is shown; it starts loading, with no error.
  useEffect(() => {
    let live = true;
    googleCalendarService
      .listAvailableCalendars()
      .then(
        (listed) => {
          if (!live) return;
          setCalendars(listed);
          setSelected(storedSelection(listed));
        },
        (failure: unknown) => {
          if (!live) return;
          console.error('Error fetching calendars:', summarizeFailure(failure));
          setError('Erro ao buscar agendas. Tente novamente.');
        },
      )
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, []);

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      await googleCalendarService.updateSelectedCalendars([...selected]);
      setCalendars((listed) => withSavedSelection(listed, selected));
      onSettingsChange?.();
      onClose?.();
    } catch (failure) {
      console.error('Error saving calendar selection:', summarizeFailure(failure));
      setError('Erro ao salvar seleção. Tente novamente.');
    } finally {
      setSaving(false);
    }
  };

  const disconnect = async () => {
    setDisconnecting(true);
    setError(null);
    if ((await onDisconnect()) === false) setError(GOOGLE_DISCONNECT_FAILED_TEXT);
    setDisconnecting(false);
  };

  const dirty = isSelectionDirty(calendars, selected);
  const textButton = 'text-xs text-gray-400 hover:text-white';
  return (
    <div className={`${panelClass} flex max-h-[80vh] flex-col`}>
      <IntegrationHeader title="Gerenciar agendas" onClose={onClose} />
      <div className="min-h-0 flex-1 overflow-y-auto px-5 pb-4">
        <p className="text-sm text-gray-400">Escolha quais agendas você quer exibir.</p>
        <p className="mt-1 min-h-[1.25rem] text-xs text-amber-300">
          {selected.size === 0 && 'Se nenhuma estiver selecionada, todas serão exibidas.'}
        </p>
        {error && <ErrorBox className="mb-3">{error}</ErrorBox>}
        <div className="mb-2 flex items-center gap-2">
          <button
            type="button"
            className={textButton}
            onClick={() => setSelected(new Set(calendars.map((calendar) => calendar.id)))}
          >
            Selecionar todas
          </button>
          <span aria-hidden="true" className="h-3 w-px bg-gray-700" />
          <button type="button" className={textButton} onClick={() => setSelected(new Set())}>
            Limpar seleção
          </button>
        </div>
        {loading ? (
          <div className="flex justify-center py-6 text-gray-400">
            <SpinnerIcon className="h-5 w-5" />
          </div>
        ) : calendars.length === 0 ? (
          <p className="py-6 text-center text-sm text-gray-500">Nenhuma agenda encontrada.</p>
        ) : (
          <ul className="space-y-1">
            {calendars.map((calendar) => {
              const ticked = selected.has(calendar.id);
              return (
                <li key={calendar.id}>
                  <label
                    className={`flex cursor-pointer items-start gap-3 rounded-lg px-3 py-2 ${
                      ticked ? 'bg-gray-800/80' : 'hover:bg-gray-800/40'
                    }`}
                  >
                    <input
                      type="checkbox"
                      checked={ticked}
                      onChange={() => setSelected((current) => toggled(current, calendar.id))}
                      className="mt-0.5 h-4 w-4 shrink-0 accent-primary-500"
                    />
                    <span className="min-w-0 flex-1">
                      <span className="flex items-center gap-2">
                        <span className="truncate text-sm text-gray-100">{calendar.name}</span>
                        {calendar.primary && (
                          <span className="shrink-0 rounded-full bg-primary-500/20 px-1.5 py-0.5 text-[10px] text-primary-200">
                            Principal
                          </span>
                        )}
                      </span>
                      {calendar.description && (
                        <span className="mt-0.5 line-clamp-2 text-xs text-gray-500">
                          {calendar.description}
                        </span>
                      )}
                    </span>
                  </label>
                </li>
              );
            })}
          </ul>
        )}
      </div>
      <div className="flex items-center justify-between gap-3 border-t border-gray-800 px-5 py-3">
        <span className="text-xs text-gray-400">{selectionSummary(selected.size, calendars.length)}</span>
        <div className="flex items-center gap-2">
          <button
            type="button"
            disabled={saving || disconnecting}
            onClick={() => void disconnect()}
            className="rounded-lg px-3 py-1.5 text-xs text-gray-300 hover:bg-gray-800 disabled:opacity-50"
          >
            Desconectar
          </button>
          <button
            type="button"
            disabled={!dirty || saving}
            onClick={() => void save()}
            className="flex items-center gap-1.5 rounded-lg bg-white px-3 py-1.5 text-xs font-medium text-gray-900 hover:bg-gray-100 disabled:opacity-40"
          >
            {saving && <SpinnerIcon className="h-3 w-3" />}
            {saving ? 'Salvando' : 'Salvar'}
          </button>
        </div>
      </div>
    </div>
  );
}
