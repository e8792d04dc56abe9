// A quick form of a schema's check, built once from the schema itself, for the long lists of a
// heavy account: Zod's own check makes a context, a path and a result for every field of every
// record, which took most of the time of reading a few thousand tasks. The quick form takes and
// refuses exactly what the schema does and answers the same value; it tells no reason, so a
// record it refuses is checked again by the schema, for its issues.
import { z } from 'zod';

/** What a quick reader answers for a value its schema refuses. */
export const REFUSED: unique symbol = Symbol('refused');

/** The value as the schema answers it, or REFUSED. */
export type QuickReader = (value: unknown) => unknown;

/** Builds the quick reader of a schema, or answers null where a part has no quick form. */
export type QuickReaderOf = (schema: z.ZodTypeAny) => QuickReader | null;

/** A schema type of our own that knows its quick form. */
export interface QuicklyRead {
  quickReader(readerOf: QuickReaderOf): QuickReader | null;
}

function isQuicklyRead(schema: z.ZodTypeAny): schema is z.ZodTypeAny & QuicklyRead {
  return typeof (schema as Partial<QuicklyRead>).quickReader === 'function';
}

// What Zod reads as an object: a plain record, not a list, a date, a map, a set or a promise
// (anything with a `then` and a `catch` it can call). Others are left to Zod.
function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null) return false;
  const prototype: unknown = Object.getPrototypeOf(value);
  if (prototype !== Object.prototype && prototype !== null) return false;
  const { then, catch: onFailure } = value as { then?: unknown; catch?: unknown };
  return typeof then !== 'function' || typeof onFailure !== 'function';
}

function objectReader(schema: z.AnyZodObject): QuickReader | null {
  const { catchall, unknownKeys } = schema._def;
  if (!(catchall instanceof z.ZodNever) || (unknownKeys !== 'strip' && unknownKeys !== 'passthrough')) {
    return null;
  }
  const shape = schema.shape as z.ZodRawShape;
  const keys = Object.keys(shape);
  const readers: QuickReader[] = [];
  for (const key of keys) {
    const reader = quickReaderOf(shape[key] as z.ZodTypeAny);
    if (!reader) return null;
    readers.push(reader);
  }
  const listed = new Set(keys);
  const keepsOthers = unknownKeys === 'passthrough';
  // Plain loops over two lists: this runs before the engine has optimised it, over every field
  // of thousands of records, and an iterator with a destructured pair per field cost the most.
  return (value) => {
    if (!isPlainObject(value)) return REFUSED;
    const read: Record<string, unknown> = {};
    for (let index = 0; index < keys.length; index += 1) {
      const key = keys[index] as string;
      const field = (readers[index] as QuickReader)(value[key]);
      if (field === REFUSED) return REFUSED;
      // As Zod does: a key left out stays out when its value reads as undefined.
      if (field !== undefined || key in value) read[key] = field;
    }
    if (keepsOthers) {
      // Zod keeps another key only when its value is not undefined.
      for (const key in value) {
        if (!listed.has(key) && key !== '__proto__' && value[key] !== undefined) read[key] = value[key];
      }
    }
    return read;
  };
}

// Texts with no checks, or with checks of their length alone.
function stringReader(schema: z.ZodString): QuickReader | null {
  if (schema._def.coerce) return null;
  let shortest = 0;
  let longest = Number.POSITIVE_INFINITY;
  for (const check of schema._def.checks) {
    if (check.kind === 'min') shortest = Math.max(shortest, check.value);
    else if (check.kind === 'max') longest = Math.min(longest, check.value);
    else if (check.kind === 'length') {
      shortest = Math.max(shortest, check.value);
      longest = Math.min(longest, check.value);
    } else return null;
  }
  return (value) =>
    typeof value === 'string' && value.length >= shortest && value.length <= longest ? value : REFUSED;
}

const built = new WeakMap<z.ZodTypeAny, QuickReader | null>();

function build(schema: z.ZodTypeAny): QuickReader | null {
  if (isQuicklyRead(schema)) return schema.quickReader(quickReaderOf);
  if (schema instanceof z.ZodString) return stringReader(schema);
  if (schema instanceof z.ZodNumber) {
    if (schema._def.checks.length > 0 || schema._def.coerce) return null;
    return (value) => (typeof value === 'number' && !Number.isNaN(value) ? value : REFUSED);
  }
  if (schema instanceof z.ZodBoolean) {
    if (schema._def.coerce) return null;
    return (value) => (typeof value === 'boolean' ? value : REFUSED);
  }
  if (schema instanceof z.ZodEnum) {
    const values = new Set<unknown>(schema.options as readonly string[]);
    return (value) => (typeof value === 'string' && values.has(value) ? value : REFUSED);
  }
  if (schema instanceof z.ZodNullable) {
    const inner = quickReaderOf(schema.unwrap() as z.ZodTypeAny);
    return inner && ((value) => (value === null ? null : inner(value)));
  }
  if (schema instanceof z.ZodOptional) {
    const inner = quickReaderOf(schema.unwrap() as z.ZodTypeAny);
    return inner && ((value) => (value === undefined ? undefined : inner(value)));
  }
  if (schema instanceof z.ZodDefault) {
    const inner = quickReaderOf(schema._def.innerType as z.ZodTypeAny);
    const defaultValue = schema._def.defaultValue as () => unknown;
    return inner && ((value) => inner(value === undefined ? defaultValue() : value));
  }
  if (schema instanceof z.ZodObject) return objectReader(schema);
  return null;
}

/** The quick reader of `schema`, built on first use and kept; null where it has none. */
export function quickReaderOf(schema: z.ZodTypeAny): QuickReader | null {
  if (!built.has(schema)) built.set(schema, build(schema));
  return built.get(schema) ?? null;
}
