/** The failure's own message when it has one, else the fallback the caller gives. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
