// Lists of records from the backend (and, through it, from Google), read record by record: one
// that does not fit its schema is left out and logged by its id alone, so the others still show.
// An answer that is not a list of objects at all (a number, a cut body, a null inside) is refused
// as a whole, and the caller's load fails as any failed load does.
import { z } from 'zod';

const listOfObjects = z.array(z.object({}).passthrough());

function idOf(record: Record<string, unknown>): string {
  return typeof record.id === 'string' ? record.id : '(sem id)';
}

export function readRecordList<Schema extends z.ZodTypeAny>(
  data: unknown,
  schema: Schema,
  kind: string,
): z.output<Schema>[] {
  const records: z.output<Schema>[] = [];
  for (const item of listOfObjects.parse(data)) {
    const read = schema.safeParse(item);
    if (read.success) records.push(read.data as z.output<Schema>);
    else console.warn(`Left out a ${kind} that could not be read:`, idOf(item));
  }
  return records;
}
