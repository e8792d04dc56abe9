// How the user reaches support: the e-mail address and the chat link are build settings; both
// open outside the page through the shell's link command. Failures are only logged.
import { openLink } from '../shell/kit/openLink';

export const SUPPORT_EMAIL = import.meta.env.VITE_SUPPORT_EMAIL;
export const SUPPORT_CHAT_URL = import.meta.env.VITE_SUPPORT_CHAT_URL;

export async function openSupportEmail(): Promise<void> {
  try {
    await openLink(`mailto:${SUPPORT_EMAIL}`);
  } catch (error) {
    console.error('Erro ao abrir o e-mail de suporte:', error);
  }
}

export async function openSupportChat(): Promise<void> {
  try {
    await openLink(SUPPORT_CHAT_URL);
  } catch (error) {
    console.error('Erro ao abrir o suporte no WhatsApp:', error);
  }
}

/** Resolves true once the address is on the clipboard. */
export async function copySupportEmail(): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(SUPPORT_EMAIL);
    return true;
  } catch (error) {
    console.error('Erro ao copiar o e-mail de suporte:', error);
    return false;
  }
}
