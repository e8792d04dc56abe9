// The text for a failure, in one place: the backend's own words when it sent some, the failure's
// own message, else what the caller knows to say. The backend speaks Portuguese; the HTTP library
// and the validator do not.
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

/** What the backend said about a failed request, when it answered with a reason. */
export function backendReason(failure: unknown): string | null {
  return axios.isAxiosError(failure) && failure.response ? bodyText(failure.response.data) : null;
}

/**
 * The backend's reason, else the caller's own text: for places whose failures may carry only the
 * HTTP library's English or a validator's report, neither of which is for the user.
 */
export function reasonOrFallback(failure: unknown, fallback: string): string {
  return backendReason(failure) ?? fallback;
}

/** A validation message, the backend's reason, the error's own message, or the fallback. */
export function describeError(failure: unknown, fallback: string = DEFAULT_ERROR_TEXT): string {
  if (failure instanceof ZodError) return failure.issues[0]?.message ?? fallback;
  const said = backendReason(failure);
  if (said !== null) return said;
  const own = messageOf(failure);
  if (typeof own === 'string') {
    const trimmed = own.trim();
    // A message that is a JSON text is a raw answer, not words meant for a person.
    if (trimmed !== '' && !trimmed.startsWith('[') && !trimmed.startsWith('{')) return trimmed;
  }
  return fallback;
}

/**
 * The failure's own text when it has one — an Error's message, a text thrown or rejected as is,
 * or the message of a plain object as the framework reports it — else the fallback the caller gives.
 */
export function failureText(failure: unknown, fallback: string): string {
  const text = typeof failure === 'string' ? failure : messageOf(failure);
  return typeof text === 'string' && text.trim() !== '' ? text : fallback;
}
