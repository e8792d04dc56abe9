// Times of day written HH:MM, as the profile's day window holds them, read as minutes from
// midnight.

const MINUTES_PER_DAY = 1_440;
const DIGITS = /^\d+$/;

/** Minutes from midnight, or null when the text is absent, empty or not two numbers around ":". */
export function parseClock(text: string | null | undefined): number | null {
  if (!text) return null;
  const [hours, minutes] = text.split(':');
  if (hours === undefined || minutes === undefined || !DIGITS.test(hours) || !DIGITS.test(minutes)) {
    return null;
  }
  return Number(hours) * 60 + Number(minutes);
}

export function formatClock(minutes: number): string {
  const clamped = Math.min(MINUTES_PER_DAY, Math.max(0, Math.round(minutes)));
  const hours = String(Math.floor(clamped / 60)).padStart(2, '0');
  return `${hours}:${String(clamped % 60).padStart(2, '0')}`;
}

const timeOfDay = new Intl.DateTimeFormat('pt-BR', { hour: '2-digit', minute: '2-digit', hour12: false });

/** A time as the planning views show it: two-digit hour and minute (09:30). */
export function formatTimeOfDay(at: Date): string {
  return timeOfDay.format(at);
}
