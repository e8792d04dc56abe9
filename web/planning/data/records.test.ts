import { describe, expect, it } from 'vitest';
import { makeSchedule, makeTask } from '../testing/records';
import { googleEventSchema, scheduleSchema, taskSchema } from './records';

const stamp = '2026-12-16T10:00:00.000Z';
const schedule = {
  id: 's1',
  userId: 'u1',
  taskId: null,
  title: 'Reunião',
  type: null,
  startDate: stamp,
  endDate: stamp,
  createdAt: stamp,
  updatedAt: stamp,
};
const task = makeTask({
  id: 't1',
  title: 'Ler',
  schedule: makeSchedule('s2', new Date(stamp), new Date(stamp)),
});

// Every record that carries instants, with one of them set to `value`.
const carriers = [
  { name: 'a schedule', read: (value: unknown) => scheduleSchema.safeParse({ ...schedule, endDate: value }) },
  {
    name: "a task's block",
    read: (value: unknown) =>
      taskSchema.safeParse({ ...task, schedule: { ...task.schedule, startDate: value } }),
  },
  {
    name: 'a Google event',
    read: (value: unknown) =>
      googleEventSchema.safeParse({ id: 'g1', title: 'x', startDate: value, endDate: stamp }),
  },
];

describe.each(carriers)('the instants of $name', ({ read }) => {
  it.each([
    '2026-12-16T10:00:00.000Z',
    '2026-12-16T07:00:00-03:00',
    '2026-12-16',
    'Wed, 16 Dec 2026 10:00:00 GMT',
  ])('takes %j as it is', (value) => {
    const answer = read(value);
    expect(answer.success).toBe(true);
    expect(JSON.stringify(answer.data)).toContain(JSON.stringify(value));
  });

  const refused: [unknown, string][] = [
    ['nope', 'custom'],
    ['', 'custom'],
    ['2026-13-45', 'custom'],
    [1765879200000, 'invalid_type'],
    [null, 'invalid_type'],
    [undefined, 'invalid_type'],
  ];
  it.each(refused)('refuses %j (%s)', (value, code) => {
    const answer = read(value);
    expect(answer.success).toBe(false);
    expect(answer.error?.issues.map((issue) => issue.code)).toEqual([code]);
  });
});

describe('the fields of a task that may be null or left out', () => {
  const fields: [string, (value: unknown) => unknown, (string | number)[]][] = [
    ['categoryId', (value) => ({ ...task, categoryId: value }), ['categoryId']],
    ['estimate', (value) => ({ ...task, estimate: value }), ['estimate']],
    ['comment', (value) => ({ ...task, comment: value }), ['comment']],
    ['conclusionDate', (value) => ({ ...task, conclusionDate: value }), ['conclusionDate']],
    [
      "the block's categoryId",
      (value) => ({ ...task, schedule: { ...task.schedule, categoryId: value } }),
      ['schedule', 'categoryId'],
    ],
  ];
  it.each(fields)('%s: refuses a value of another type, where it is', (_, withValue, path) => {
    for (const wrong of [{}, [], true, path[path.length - 1] === 'estimate' ? '30' : 30]) {
      const answer = taskSchema.safeParse(withValue(wrong));
      expect(answer.success).toBe(false);
      expect(answer.error?.issues.map((issue) => [issue.code, issue.path])).toEqual([['invalid_type', path]]);
    }
  });
});
