// Tells the user, once, when the sign-in lasts only until the program closes, and why.
import { useEffect } from 'react';
import { sessionNotKept, type SessionNotKept } from '../account/authStore';
import { useToast } from '../shell/toast';

export const SESSION_NOT_KEPT_MESSAGES: Record<SessionNotKept, string> = {
  keyring:
    'Sua sessão vale só até fechar o Velunta: sem um chaveiro do sistema (Secret Service) disponível, ela não pode ser guardada com segurança. Na próxima vez, será preciso entrar de novo.',
  disk: 'Sua sessão vale só até fechar o Velunta: não foi possível gravá-la no disco. Na próxima vez, será preciso entrar de novo.',
};

export function useSessionNotKeptNotice(): void {
  const { showError } = useToast();
  useEffect(
    () => sessionNotKept.listen((reason) => showError(SESSION_NOT_KEPT_MESSAGES[reason])),
    [showError],
  );
}
