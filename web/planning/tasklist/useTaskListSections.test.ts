import { renderHook } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { makeSchedule, makeTask, testUuid } from '../testing/records';
import { reusingRowBuilder } from './taskListRows';
import { useTaskListSections } from './useTaskListSections';

afterEach(() => vi.useRealTimers());

const noOverrides = new Map();

it('works the sections out again once the clock passes the end of a block, and not before', () => {
  vi.useFakeTimers({ now: new Date(2026, 11, 16, 10, 0) });
  const tasks = [
    makeTask({ id: testUuid(1), title: 'Sem data' }),
    makeTask({
      id: testUuid(2),
      title: 'Reunião',
      schedule: makeSchedule(testUuid(3), new Date(2026, 11, 16, 9, 30), new Date(2026, 11, 16, 10, 30)),
    }),
  ];
  const rowOf = reusingRowBuilder();
  const { result, rerender } = renderHook(() =>
    useTaskListSections(tasks, new Date(), noOverrides, [], rowOf),
  );
  const first = result.current.sections;
  expect(first.overdue).toEqual([]);
  expect(first.backlog.map((row) => row.title)).toEqual(['Sem data']);

  vi.setSystemTime(new Date(2026, 11, 16, 10, 29));
  rerender();
  expect(result.current.sections).toBe(first);

  vi.setSystemTime(new Date(2026, 11, 16, 10, 31));
  rerender();
  expect(result.current.sections.overdue.map((row) => row.title)).toEqual(['Reunião']);
  expect(result.current.overdueGroups.map((group) => group.rows.length)).toEqual([1]);
});
