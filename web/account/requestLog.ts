import axios from 'axios';

export interface RequestSummary {
  method: string;
  url: string;
  status: number | null;
}

/**
 * What may be logged about a failed backend call. A request error carries its headers (the
 * bearer token) and its body (passwords at sign-in), so only the method, the address and the
 * status leave this function; other errors are reduced to their message.
 */
export function summarizeFailure(error: unknown): RequestSummary | string {
  if (axios.isAxiosError(error)) {
    return {
      method: (error.config?.method ?? 'get').toUpperCase(),
      url: error.config?.url ?? '',
      status: error.response?.status ?? null,
    };
  }
  return error instanceof Error ? error.message : String(error);
}
