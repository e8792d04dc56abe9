import { describe, expect, it } from 'vitest';
import type { Task, TaskStatus } from '../data/records';
import { makeSchedule, makeTask } from '../testing/records';
import { reusingGrouper, groupTaskListRows } from './groupTaskListRows';
import { buildTaskListSections, reusingRowBuilder, reusingSectionsBuilder } from './taskListRows';

// The sections and groups worked out after a change, reusing what the build before it made, must
// be what a build from scratch gives.
const now = new Date(2026, 11, 16, 10, 0);
const hours = (h: number) => new Date(now.getTime() + h * 3_600_000);
const block = (id: string, from: number, to: number) => makeSchedule(`s-${id}`, hours(from), hours(to));
const none = new Map<string, TaskStatus>();

const tasks: Task[] = [
  makeTask({ id: 'open', title: 'open', group: 'Casa' }),
  makeTask({ id: 'other', title: 'other', group: 'Trabalho', type: 'quick' }),
  makeTask({ id: 'late', title: 'late', group: 'Casa', schedule: block('late', -3, -2) }),
  makeTask({ id: 'soon', title: 'soon', group: 'Trabalho', schedule: block('soon', 0.5, 1) }),
  makeTask({ id: 'later', title: 'later', group: 'Casa', schedule: block('later', 2, 3) }),
  makeTask({
    id: 'done',
    title: 'done',
    status: 'Completed',
    conclusionDate: hours(-1).toISOString(),
    group: 'Casa',
  }),
];

interface Inputs {
  tasks: Task[];
  selectedDate: Date;
  now: Date;
  overrides: ReadonlyMap<string, TaskStatus>;
}

const start: Inputs = { tasks, selectedDate: now, now, overrides: none };
const edit = (id: string, fields: Partial<Task>) =>
  tasks.map((task) => (task.id === id ? { ...task, ...fields } : task));

const changes: [string, Partial<Inputs>][] = [
  ['a backlog task renamed', { tasks: edit('open', { title: 'renamed' }) }],
  ['an overdue task moved to another category', { tasks: edit('late', { group: 'Trabalho' }) }],
  ['a schedule added in the past', { tasks: edit('open', { schedule: block('open', -2, -1) }) }],
  ['a schedule added ahead', { tasks: edit('other', { schedule: block('other', 4, 5) }) }],
  ['a schedule removed', { tasks: edit('late', { schedule: null }) }],
  ['an overdue task completed', { tasks: edit('late', { status: 'Completed' }) }],
  [
    'a backlog task completed today',
    { tasks: edit('open', { status: 'Completed', conclusionDate: now.toISOString() }) },
  ],
  ['a task added at the start', { tasks: [makeTask({ id: 'new', title: 'new', group: 'Casa' }), ...tasks] }],
  ['a task deleted', { tasks: tasks.filter((task) => task.id !== 'other') }],
  ['the clock passing the end of a block', { now: hours(1.5) }],
  ['the clock passing two ends at once', { now: hours(3.5) }],
  ['the clock set back before an end', { now: hours(-2.5) }],
  ['a quick status override', { overrides: new Map<string, TaskStatus>([['late', 'Completed']]) }],
  ['an override taken back', { overrides: new Map<string, TaskStatus>([['done', 'ToDo']]) }],
  ['the next day selected', { selectedDate: hours(24) }],
  ['a rename with the clock past an end', { tasks: edit('open', { title: 'renamed' }), now: hours(1.5) }],
];

describe('sections and groups reused after a change', () => {
  it.each(changes)('equal a build from scratch after %s', (_, change) => {
    const buildSections = reusingSectionsBuilder();
    const [groupBacklog, groupOverdue] = [reusingGrouper(), reusingGrouper()];
    const reused = (inputs: Inputs) => {
      const sections = buildSections(inputs.tasks, inputs.selectedDate, inputs.now, inputs.overrides);
      return {
        sections,
        backlog: groupBacklog(sections.backlog, []),
        overdue: groupOverdue(sections.overdue, []),
      };
    };
    reused(start);
    const after = { ...start, ...change };
    const fresh = buildTaskListSections(after.tasks, after.selectedDate, after.now, after.overrides);
    expect(reused(after)).toEqual({
      sections: fresh,
      backlog: groupTaskListRows(fresh.backlog, []),
      overdue: groupTaskListRows(fresh.overdue, []),
    });
  });

  it('keeps the lists and the groups that a change did not touch', () => {
    const buildSections = reusingSectionsBuilder();
    const groupBacklog = reusingGrouper();
    const rowOf = reusingRowBuilder();
    const first = buildSections(tasks, now, now, none, rowOf);
    const [casa, trabalho] = groupBacklog(first.backlog, []);

    const laterRenamed = buildSections(edit('later', { title: 'x' }), now, now, none, rowOf);
    expect(laterRenamed.backlog).toBe(first.backlog);
    expect(laterRenamed.overdue).toBe(first.overdue);

    const otherRenamed = buildSections(edit('other', { title: 'y' }), now, now, none, rowOf);
    const groups = groupBacklog(otherRenamed.backlog, []);
    expect(groups[0]).toBe(casa);
    expect(groups[1]).not.toBe(trabalho);
    expect(groups[1]?.rows.map((row) => row.title)).toEqual(['y']);
  });
});
