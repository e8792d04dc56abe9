// Tells the user, once, when this window's local storage keeps nothing: the focus timer still
// counts (its record travels with each change), but what must outlast the program does not.
import { useEffect } from 'react';
import { checkStorageKeeps, onStorageRefused } from '../shell/storageCheck';
import { useToast } from '../shell/toast';

export const STORAGE_REFUSED_MESSAGE =
  'Não foi possível gravar os dados locais do Velunta (disco cheio ou pasta sem permissão de escrita). O timer de foco segue contando, mas suas preferências e o estado do timer se perdem ao fechar o programa.';

export function useStorageRefusedNotice(): void {
  const { showError } = useToast();
  useEffect(() => {
    const stop = onStorageRefused(() => showError(STORAGE_REFUSED_MESSAGE));
    checkStorageKeeps();
    return stop;
  }, [showError]);
}
