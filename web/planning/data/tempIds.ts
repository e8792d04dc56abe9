// Objects created on the page carry a temporary id until the backend answers with the real one.
// Operations that need the backend's id refuse while the id is still temporary.

const TEMP_PREFIX = 'temp-';

export function newTempId(): string {
  return `${TEMP_PREFIX}${crypto.randomUUID()}`;
}

/** The schedule of a task created by approving assistant drafts. */
export function newTempScheduleId(): string {
  return `${TEMP_PREFIX}sch-${crypto.randomUUID()}`;
}

export function isTempId(id: string | null | undefined): boolean {
  return typeof id === 'string' && id.startsWith(TEMP_PREFIX);
}

/** createdAt/updatedAt for a record made on the page. */
export function nowStamps(): { createdAt: string; updatedAt: string } {
  const now = new Date().toISOString();
  return { createdAt: now, updatedAt: now };
}
