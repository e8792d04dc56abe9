// Planning services log what failed (never the request itself: it carries the bearer token)
// and hand their callers a fixed English error.
import axios from 'axios';
import { summarizeFailure } from '../../account/requestLog';

/** The fixed error of a call the backend answered 404: the record is not there (any more). */
export class NotFoundError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'NotFoundError';
  }
}

/**
 * The fixed error of a call the backend never answered (it timed out, or no server was reached):
 * a change it carried may have been applied all the same.
 */
export class NoAnswerError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'NoAnswerError';
  }
}

/** Whether the failure is a call that got no answer, so its outcome on the backend is unknown. */
export function isUnanswered(error: unknown): boolean {
  if (error instanceof NoAnswerError) return true;
  return axios.isAxiosError(error) && error.config !== undefined && error.response === undefined;
}

export async function withFixedError<T>(logged: string, thrown: string, work: () => Promise<T>): Promise<T> {
  try {
    return await work();
  } catch (error) {
    const summary = summarizeFailure(error);
    console.error(logged, summary);
    if (typeof summary === 'object' && summary.status === 404) throw new NotFoundError(thrown);
    if (isUnanswered(error)) throw new NoAnswerError(thrown);
    throw new Error(thrown);
  }
}

/** Logs and rethrows the underlying error, so callers can read its HTTP status. */
export async function withLoggedError<T>(logged: string, work: () => Promise<T>): Promise<T> {
  try {
    return await work();
  } catch (error) {
    console.error(logged, summarizeFailure(error));
    throw error;
  }
}

/** The HTTP status of a failed backend call, when it got an answer. */
export function httpStatusOf(error: unknown): number | undefined {
  return axios.isAxiosError(error) ? error.response?.status : undefined;
}

/** The message of a failed load, for the console and the store's error member. */
export function loadFailureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
