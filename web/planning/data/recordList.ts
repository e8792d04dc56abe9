// Lists of records from the backend (and, through it, from Google), read record by record: one
// that does not fit its schema is left out and logged by its id alone, so the others still show.
// An answer that is not a list of objects at all (a number, a cut body, a null inside) is refused
// as a whole, and the caller's load fails as any failed load does.
import { z } from 'zod';
import { quickReaderOf, REFUSED } from './quickRead';

const listOfObjects = z.array(z.object({}).passthrough());
// The same check as a quick pass: a list, and a look at each item; only a list that fails is
// read again by the full check, for its error. The full check copies every record first, and
// even Zod's check of a list of anything makes a context for each item.

function isObject(item: unknown): item is Record<string, unknown> {
  return typeof item === 'object' && item !== null && !Array.isArray(item);
}

function objectsOf(data: unknown): Record<string, unknown>[] {
  return Array.isArray(data) && data.every(isObject)
    ? (data as Record<string, unknown>[])
    : listOfObjects.parse(data);
}

function idOf(record: Record<string, unknown>): string {
  return typeof record.id === 'string' ? record.id : '(sem id)';
}

/** The check of `schema`, answering the value read or REFUSED: its quick form where it has one. */
function readerOf(schema: z.ZodTypeAny): (item: unknown) => unknown {
  const quick = quickReaderOf(schema);
  const checked = (item: unknown) => {
    const read = schema.safeParse(item);
    return read.success ? read.data : REFUSED;
  };
  if (!quick) return checked;
  // A record the quick form refuses goes through Zod's own check, as every record once did.
  return (item) => {
    const read = quick(item);
    return read === REFUSED ? checked(item) : read;
  };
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
  const read = readerOf(schema);
  const passes = passOver && readerOf(passOver);
  const records: z.output<Schema>[] = [];
  for (const item of objectsOf(data)) {
    if (passes && passes(item) !== REFUSED) continue;
    const record = read(item);
    if (record !== REFUSED) records.push(record as z.output<Schema>);
    else console.warn(`Left out a ${kind} that could not be read:`, idOf(item));
  }
  return records;
}
