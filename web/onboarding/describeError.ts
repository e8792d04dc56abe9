// The one text a user sees for a failure in the onboarding: a validation message, the backend's
// own words, the error's message, or the caller's fallback.
import axios from 'axios';
import { ZodError } from 'zod';

export const DEFAULT_ERROR_TEXT = 'Algo deu errado. Tente novamente.';

function messageOf(value: unknown): unknown {
  return typeof value === 'object' && value !== null ? (value as { message?: unknown }).message : undefined;
}

/** The "message" (else "error") of an answer body; a list gives its first text or first {message}. */
function bodyText(body: unknown): string | null {
  if (typeof body !== 'object' || body === null) return null;
  const { message, error } = body as { message?: unknown; error?: unknown };
  let said = message ?? error;
  if (Array.isArray(said)) {
    const first: unknown = said[0];
    said = typeof first === 'string' ? first : messageOf(first);
  }
  return typeof said === 'string' && said.trim() !== '' ? said : null;
}

export function describeError(failure: unknown, fallback: string = DEFAULT_ERROR_TEXT): string {
  if (failure instanceof ZodError) return failure.issues[0]?.message ?? fallback;
  if (axios.isAxiosError(failure) && failure.response) {
    const said = bodyText(failure.response.data);
    if (said !== null) return said;
  }
  const own = messageOf(failure);
  if (typeof own === 'string') {
    const trimmed = own.trim();
    // A message that is a JSON text is a raw answer, not words meant for a person.
    if (trimmed !== '' && !trimmed.startsWith('[') && !trimmed.startsWith('{')) return trimmed;
  }
  return fallback;
}
