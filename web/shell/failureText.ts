/**
 * The failure's own text when it has one — an Error's message, a text thrown or rejected as is,
 * or the message of a plain object as the framework reports it — else the fallback the caller gives.
 */
export function failureText(error: unknown, fallback: string): string {
  const text =
    typeof error === 'string'
      ? error
      : typeof error === 'object' && error !== null && 'message' in error
        ? (error as { message: unknown }).message
        : undefined;
  return typeof text === 'string' && text.trim() !== '' ? text : fallback;
}
