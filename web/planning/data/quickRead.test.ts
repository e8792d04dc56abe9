import { describe, expect, it } from 'vitest';
import { z } from 'zod';
import { makeSchedule, makeTask } from '../testing/records';
import { quickReaderOf, REFUSED } from './quickRead';
import { categorySchema, googleEventSchema, scheduleSchema, taskSchema } from './records';

const stamp = '2026-12-16T10:00:00.000Z';
const task = {
  ...makeTask({ id: 't1', title: 'Ler', comment: 'nota', estimate: 30 }),
  categoryId: 'c1',
  category: { id: 'c1', name: 'Casa', color: 'teal' },
  schedule: { ...makeSchedule('s2', new Date(stamp), new Date(stamp)), categoryId: 'c1' },
};
const schedule = {
  id: 's1',
  userId: 'u1',
  taskId: null,
  title: 'Reunião',
  type: 'Casa',
  categoryId: 'c1',
  category: { id: 'c1', name: 'Casa', color: null },
  isCanceled: true,
  startDate: stamp,
  endDate: stamp,
  createdAt: stamp,
  updatedAt: stamp,
};

// What a field may hold in an answer: the right kind, the wrong kinds, nothing.
const values: unknown[] = [
  undefined,
  null,
  '',
  'texto',
  stamp,
  '2026-13-45T99:00:00Z',
  0,
  30,
  Number.NaN,
  Number.POSITIVE_INFINITY,
  true,
  false,
  [],
  {},
  { color: 'teal' },
  { color: 5 },
  'ToDo',
  'Completed',
  'Doing',
  'quick',
  new Date(stamp),
];

/** The record with one field, at the top or one level down, set to each value or left out. */
function variants(record: Record<string, unknown>): unknown[] {
  const found: unknown[] = [
    record,
    { ...record, extra: 'kept?' },
    { ...record, then: () => record },
    { ...record, then: () => record, catch: () => record },
    Object.assign(Object.create(null) as object, record),
    null,
    [],
    'record',
    new Date(stamp),
  ];
  for (const key of Object.keys(record)) {
    const without = { ...record };
    delete without[key];
    found.push(without);
    for (const value of values) found.push({ ...record, [key]: value });
    const nested = record[key];
    if (typeof nested === 'object' && nested !== null) {
      for (const inner of Object.keys(nested)) {
        const rest = { ...(nested as Record<string, unknown>) };
        delete rest[inner];
        found.push({ ...record, [key]: rest }, { ...record, [key]: { ...rest, extra: 1 } });
        for (const value of values) found.push({ ...record, [key]: { ...nested, [inner]: value } });
      }
    }
  }
  // As JSON.parse makes it: an own key named __proto__.
  found.push(JSON.parse(JSON.stringify({ ...record, nested: 1 }).replace('"nested"', '"__proto__"')));
  return found;
}

describe.each([
  { name: 'a task', schema: taskSchema, record: task },
  { name: 'a schedule', schema: scheduleSchema, record: schedule },
  { name: 'a task with a bare block', schema: taskSchema, record: { ...task, schedule: null } },
  {
    name: 'a schedule with its defaults left out',
    schema: scheduleSchema,
    record: { ...schedule, isCanceled: undefined, categoryId: undefined },
  },
])('the quick reading of $name', ({ schema, record }) => {
  const reader = quickReaderOf(schema);

  it('takes what Zod takes, as Zod answers it, key for key, and refuses the rest', () => {
    expect(reader).not.toBeNull();
    for (const item of variants(record)) {
      const zod = schema.safeParse(item);
      const quick = reader?.(item);
      if (zod.success) {
        expect(quick).toStrictEqual(zod.data);
        expect(JSON.stringify(quick)).toBe(JSON.stringify(zod.data));
      } else {
        expect(quick).toBe(REFUSED);
      }
    }
  });
});

describe('the quick reading of texts checked for their length', () => {
  it.each([
    { name: 'at least one character', schema: z.string().min(1) },
    { name: 'at most three', schema: z.string().max(3) },
    { name: 'exactly two', schema: z.string().length(2) },
    { name: 'two to three', schema: z.string().min(2).max(3) },
  ])('takes and refuses what Zod does for $name', ({ schema }) => {
    const reader = quickReaderOf(z.object({ taskId: schema }));
    expect(reader).not.toBeNull();
    for (const taskId of ['', 'a', 'ab', 'abc', 'abcd', 3, null, undefined]) {
      const zod = z.object({ taskId: schema }).safeParse({ taskId });
      expect(reader?.({ taskId })).toStrictEqual(zod.success ? zod.data : REFUSED);
    }
  });
});

describe('schemas without a quick form', () => {
  it.each([
    { name: 'texts with checks (the category ids are UUIDs)', schema: categorySchema },
    { name: 'a transform (the Google event title)', schema: googleEventSchema },
    { name: 'a refinement', schema: z.object({ id: z.string().refine((id) => id !== '') }) },
    { name: 'a strict object', schema: z.object({ id: z.string() }).strict() },
  ])('has none for $name: the list reads it with Zod alone', ({ schema }) => {
    expect(quickReaderOf(schema)).toBeNull();
  });
});
