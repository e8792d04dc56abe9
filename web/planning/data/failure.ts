// Planning services log what failed (never the request itself: it carries the bearer token)
// and hand their callers a fixed English error.
import axios from 'axios';
import { summarizeFailure } from '../../account/requestLog';

export async function withFixedError<T>(logged: string, thrown: string, work: () => Promise<T>): Promise<T> {
  try {
    return await work();
  } catch (error) {
    console.error(logged, summarizeFailure(error));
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
