// Ids go into request paths as one encoded segment each, and an id the backend has not given
// yet (a "temp-" id) never leaves the page.
import { isTempId } from './tempIds';

export class TemporaryIdError extends Error {
  constructor(id: string) {
    super(`The record ${id} has not been saved yet`);
    this.name = 'TemporaryIdError';
  }
}

/** The id itself, once the backend has given it. */
export function requireSavedId(id: string): string {
  if (isTempId(id)) throw new TemporaryIdError(id);
  return id;
}

export function idSegment(id: string): string {
  return encodeURIComponent(requireSavedId(id));
}
