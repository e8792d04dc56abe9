// What the user is told about the link to Google calendars, in the panel and, while the panel is
// closed, as a toast: nothing about it may fail or end without a word.
import { useEffect, useRef } from 'react';
import { REAUTH_MESSAGE, type GoogleConnecting } from '../planning/data/GoogleCalendarProvider';

export const GOOGLE_WAITING_TEXT = 'Aguardando a autorização no navegador…';
export const GOOGLE_WAITING_HINT = 'Conclua a conexão na página do Google aberta no seu navegador.';
export const GOOGLE_CONNECT_FAILED_TEXT =
  'Não foi possível abrir a conexão com o Google Agenda. Tente novamente.';
export const GOOGLE_TIMED_OUT_TEXT =
  'Ainda não recebemos a autorização do Google. Se você já autorizou no navegador, verifique de novo; se não, conecte outra vez.';
export const GOOGLE_DISCONNECT_FAILED_TEXT = 'Não foi possível desconectar o Google Agenda. Tente novamente.';

/** The notice the not-connected panel shows, if any. */
export function googleNotice(connecting: GoogleConnecting, reauthRequired: boolean): string | null {
  if (connecting === 'failed') return GOOGLE_CONNECT_FAILED_TEXT;
  if (connecting === 'timedOut') return GOOGLE_TIMED_OUT_TEXT;
  return reauthRequired ? REAUTH_MESSAGE : null;
}

/** Each new notice as a toast while the panel, which shows it itself, is closed. */
export function useGoogleNoticeToasts(
  notice: string | null,
  panelOpen: boolean,
  showError: (message: string) => void,
): void {
  const told = useRef<string | null>(null);
  useEffect(() => {
    if (notice === told.current) return;
    told.current = notice;
    if (notice !== null && !panelOpen) showError(notice);
  }, [notice, panelOpen, showError]);
}
