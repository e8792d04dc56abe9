import { describe, expect, it } from 'vitest';
import type { Task, TaskStatus } from '../data/records';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../testing/records';
import { groupTaskListRows } from './groupTaskListRows';
import { toTaskListRow } from './taskListRows';

const day = new Date(2026, 11, 16, 9, 0);
const at = (h: number) => new Date(2026, 11, 16, h, 0);
const categories = [
  makeCategory({ id: testUuid(1), name: 'Trabalho' }),
  makeCategory({ id: testUuid(2), name: 'Casa' }),
];
const rowsOf = (tasks: Task[]) => tasks.map((t) => toTaskListRow(t, day, new Map<string, TaskStatus>()));

describe('groupTaskListRows', () => {
  it('orders groups by the store, then other names by character codes, "Outros" among them', () => {
    const tasks = [
      makeTask({ id: '1', title: '1', group: 'zeta' }),
      makeTask({ id: '2', title: '2', group: '' }),
      makeTask({ id: '3', title: '3', group: 'Casa', categoryId: testUuid(2) }),
      makeTask({ id: '4', title: '4', group: 'Alfa' }),
      makeTask({ id: '5', title: '5', group: 'Trabalho' }),
    ];
    const groups = groupTaskListRows(rowsOf(tasks), categories);
    expect(groups.map((g) => g.name)).toEqual(['Trabalho', 'Casa', 'Alfa', 'Outros', 'zeta']);
    expect(groups.map((g) => g.categoryId)).toEqual([null, testUuid(2), null, null, null]);
  });

  it('puts scheduled rows first by start, then quick before standard, ties in task order', () => {
    const tasks = [
      makeTask({ id: 'std-1', title: 'a', group: 'Casa' }),
      makeTask({ id: 'late', title: 'b', group: 'Casa', schedule: makeSchedule('s1', at(8), at(9)) }),
      makeTask({ id: 'quick-1', title: 'c', group: 'Casa', type: 'quick' }),
      makeTask({ id: 'early', title: 'd', group: 'Casa', schedule: makeSchedule('s2', at(6), at(7)) }),
      makeTask({ id: 'std-2', title: 'e', group: 'Casa' }),
      makeTask({ id: 'quick-2', title: 'f', group: 'Casa', type: 'quick' }),
    ];
    const [group] = groupTaskListRows(rowsOf(tasks), categories);
    expect(group?.rows.map((r) => r.id)).toEqual(['early', 'late', 'quick-1', 'quick-2', 'std-1', 'std-2']);
  });

  it('takes the category of the first row that has one', () => {
    const tasks = [
      makeTask({ id: 'a', title: 'a', group: 'Casa' }),
      makeTask({ id: 'b', title: 'b', group: 'Casa', categoryId: testUuid(2) }),
    ];
    expect(groupTaskListRows(rowsOf(tasks), categories)[0]?.categoryId).toBe(testUuid(2));
  });
});
