// Opens a link (a web address, a mailto:) outside the page, in the desktop's handler for it,
// through the shell's link command.
import { bridge } from '../bridge';

export function openLink(url: string): Promise<void> {
  return bridge.invoke<void>('open_url', { url });
}
