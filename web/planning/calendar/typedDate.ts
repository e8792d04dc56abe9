// Dates as a person types and reads them here: day/month/year (pt-BR).

/** The local midnight of "dd/mm/aaaa" (one-digit day or month, or the eight digits alone, too); null when it is no date. */
export function parseTypedDate(text: string): Date | null {
  const match =
    /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/.exec(text.trim()) ?? /^(\d{2})(\d{2})(\d{4})$/.exec(text.trim());
  if (!match) return null;
  const [day, month, year] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  if (year === 0) return null;
  const at = new Date(year, month, day);
  return at.getFullYear() === year && at.getMonth() === month && at.getDate() === day ? at : null;
}

/**
 * The field's text after a keystroke: typing forward, a complete day or month gets its slash, so
 * "20122026" typed key by key reads "20/12/2026".
 */
export function withDateSlash(before: string, after: string): string {
  const typingOn = after.length > before.length && after.startsWith(before);
  return typingOn && /^(\d{2}|\d{1,2}\/\d{2})$/.test(after) ? `${after}/` : after;
}
