// Whether this user has already seen the intro presentation on this device.

const introSeenKey = (userId: string) => `intro_carousel_seen_v1:${userId}`;

/** True when the flag is set, and also when storage cannot be read (never open it then). */
export function isIntroSeen(userId: string): boolean {
  try {
    return localStorage.getItem(introSeenKey(userId)) === 'true';
  } catch {
    return true;
  }
}

export function markIntroSeen(userId: string): void {
  try {
    localStorage.setItem(introSeenKey(userId), 'true');
  } catch {
    // Not kept: the presentation opens again on the next start.
  }
}
