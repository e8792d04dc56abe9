// Whether this user has already seen the intro presentation on this device.
import { introSeenKey, readStored, writeStored } from '../shell/kit/localStore';

/** True when the flag is set, and also when storage cannot be read (never open it then). */
export function isIntroSeen(userId: string): boolean {
  return readStored(introSeenKey(userId), 'true') === 'true';
}

export function markIntroSeen(userId: string): void {
  // Not kept when refused: the presentation opens again on the next start.
  writeStored(introSeenKey(userId), 'true');
}
