import { describe, expect, it } from 'vitest';
import type { TaskStatus } from '../data/records';
import { makeSchedule, makeTask } from '../testing/records';
import { buildTaskListSections, toTaskListRow } from './taskListRows';

const now = new Date(2026, 11, 16, 10, 0);
const hoursAgo = (h: number) => new Date(now.getTime() - h * 3_600_000);
const noOverrides = new Map<string, TaskStatus>();
const block = (id: string, startH: number, endH: number) =>
  makeSchedule(`s-${id}`, hoursAgo(startH), hoursAgo(endH));

describe('sections', () => {
  const tasks = [
    makeTask({ id: 'open', title: 'open' }),
    makeTask({
      id: 'done-yesterday',
      title: 'y',
      status: 'Completed',
      conclusionDate: hoursAgo(11).toISOString(),
    }),
    makeTask({
      id: 'done-today',
      title: 't',
      status: 'Completed',
      conclusionDate: hoursAgo(1).toISOString(),
    }),
    makeTask({ id: 'done-undated', title: 'u', status: 'Completed', conclusionDate: null }),
    makeTask({ id: 'late', title: 'l', status: 'InProgress', schedule: block('late', 3, 2) }),
    makeTask({ id: 'late-done', title: 'ld', status: 'Completed', schedule: block('late-done', 3, 2) }),
    makeTask({ id: 'running', title: 'r', schedule: block('running', 1, -1) }),
    makeTask({ id: 'quick-done', title: 'q', type: 'quick', schedule: block('quick-done', 3, 2) }),
  ];

  it.each([
    ['open', 'backlog'],
    ['done-yesterday', 'none'],
    ['done-today', 'backlog'],
    ['done-undated', 'none'],
    ['late', 'overdue'],
    ['late-done', 'none'],
    ['running', 'none'],
    ['quick-done', 'none'],
  ])('%s is in %s', (id, section) => {
    const overrides = new Map<string, TaskStatus>([['quick-done', 'Completed']]);
    const { backlog, overdue } = buildTaskListSections(tasks, now, now, overrides);
    const where = backlog.some((r) => r.id === id)
      ? 'backlog'
      : overdue.some((r) => r.id === id)
        ? 'overdue'
        : 'none';
    expect(where).toBe(section);
  });

  it('shows an in-progress task as to do, and a stored status under the override', () => {
    const { overdue } = buildTaskListSections(tasks, now, now, noOverrides);
    expect(overdue.find((r) => r.id === 'late')?.status).toBe('ToDo');
    const overrides = new Map<string, TaskStatus>([['done-undated', 'ToDo']]);
    const row = buildTaskListSections(tasks, now, now, overrides).backlog.find(
      (r) => r.id === 'done-undated',
    );
    expect(row?.status).toBe('ToDo');
  });
});

describe('toTaskListRow', () => {
  it('ends an unscheduled row its estimate after the selected date, or at it without one', () => {
    const withEstimate = toTaskListRow(makeTask({ id: 'a', title: 'a', estimate: 45 }), now, noOverrides);
    expect(withEstimate.end.getTime() - withEstimate.start.getTime()).toBe(45 * 60_000);
    const without = toTaskListRow(
      makeTask({ id: 'b', title: 'b', estimate: null, comment: '' }),
      now,
      noOverrides,
    );
    expect(without.end).toEqual(without.start);
    expect(without.comment).toBeNull();
    expect('categoryId' in without).toBe(false);
  });
});
