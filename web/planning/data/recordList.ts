// Lists of records from the backend (and, through it, from Google), read record by record: one
// that does not fit its schema is left out and logged by its id alone, so the others still show.
// An answer that is not a list of objects at all (a number, a cut body, a null inside) is refused
// as a whole, and the caller's load fails as any failed load does.
import { z } from 'zod';

const listOfObjects = z.array(z.object({}).passthrough());
// The same check as a quick pass: a list, and a look at each item; only a list that fails is
// read again by the full check, for its error. The full check copies every record first.
const anyList = z.array(z.unknown());

function isObject(item: unknown): item is Record<string, unknown> {
  return typeof item === 'object' && item !== null && !Array.isArray(item);
}

function objectsOf(data: unknown): Record<string, unknown>[] {
  const items = anyList.parse(data);
  return items.every(isObject) ? items : listOfObjects.parse(data);
}

function idOf(record: Record<string, unknown>): string {
  return typeof record.id === 'string' ? record.id : '(sem id)';
}

/**
 * The records of `data` that fit `schema`. An item that fits `passOver` is left out unread and
 * unlogged: for records the caller would drop anyway, checked only for what drops them.
 */
export function readRecordList<Schema extends z.ZodTypeAny>(
  data: unknown,
  schema: Schema,
  kind: string,
  passOver?: z.ZodTypeAny,
): z.output<Schema>[] {
  const records: z.output<Schema>[] = [];
  for (const item of objectsOf(data)) {
    if (passOver?.safeParse(item).success) continue;
    const read = schema.safeParse(item);
    if (read.success) records.push(read.data as z.output<Schema>);
    else console.warn(`Left out a ${kind} that could not be read:`, idOf(item));
  }
  return records;
}
