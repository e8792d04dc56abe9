// Planning services log what failed (never the request itself: it carries the bearer token)
// and hand their callers a fixed English error.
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
