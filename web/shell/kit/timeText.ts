// Times of day as a person types and reads them: 24-hour HH:MM.

/** HH:MM (or H:MM) as hours and minutes; null for anything that is no time of day. */
export function parseTime(value: string): { hours: number; minutes: number } | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(value);
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  return hours < 24 && minutes < 60 ? { hours, minutes } : null;
}

/** "9", "930", "9:30" or "09:30" as HH:MM; null for anything that is no time of day. */
export function normalizeTime(typed: string): string | null {
  const text = typed.trim();
  const match = /^(\d{1,2})(?::?(\d{2}))?$/.exec(text);
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2] ?? '0');
  if (hours > 23 || minutes > 59) return null;
  return `${String(hours).padStart(2, '0')}:${String(minutes).padStart(2, '0')}`;
}

/** The time moved by whole steps of minutes, wrapping around midnight. */
export function stepTime(value: string, stepMinutes: number): string | null {
  const time = parseTime(value);
  if (!time) return null;
  const day = 24 * 60;
  const moved = (((time.hours * 60 + time.minutes + stepMinutes) % day) + day) % day;
  return `${String(Math.floor(moved / 60)).padStart(2, '0')}:${String(moved % 60).padStart(2, '0')}`;
}
