import { describe, expect, it } from 'vitest';
import { makeCategory, makeTask, testUuid } from '../../planning/testing/records';
import { applyFirstDayView } from './applyFirstDayView';
import { shortDuration } from '../../shell/kit/duration';
import { buildPlanRows, groupPlanByDay, planDayLabel, type PlanRow } from './planRows';

// Wednesday 16 December 2026, 10:00 local time.
const now = new Date(2026, 11, 16, 10, 0);
const at = (day: number, hour: number, minute = 0) => new Date(2026, 11, day, hour, minute);
const schedule = (start: Date, end: Date) => ({
  id: 'sch',
  startDate: start.toISOString(),
  endDate: end.toISOString(),
  categoryId: null,
  createdAt: '2026-12-01T00:00:00.000Z',
  updatedAt: '2026-12-01T00:00:00.000Z',
});

describe('buildPlanRows', () => {
  it('keeps the open tasks, dated by start first, then undated oldest first, with their minutes', () => {
    const work = makeCategory({ id: testUuid(9), name: 'Trabalho', color: 'green' });
    const rows = buildPlanRows(
      [
        makeTask({
          id: 'late',
          title: 'tarde',
          schedule: schedule(at(17, 15), new Date(at(17, 15).getTime() + 44.6 * 60_000)),
        }),
        makeTask({
          id: 'quick',
          title: 'rápida',
          type: 'quick',
          estimate: null,
          createdAt: '2026-12-02T00:00:00Z',
        }),
        makeTask({ id: 'done', title: 'feita', status: 'Completed' }),
        makeTask({ id: 'std', title: 'padrão', estimate: null, createdAt: '2026-12-01T00:00:00Z' }),
        makeTask({
          id: 'early',
          title: 'cedo',
          categoryId: work.id,
          group: 'Trabalho',
          schedule: schedule(at(17, 9), at(17, 10)),
        }),
      ],
      [work],
    );
    expect(rows.map((row) => [row.id, row.mins])).toEqual([
      ['early', 60],
      ['late', 45],
      ['std', 30],
      ['quick', 5],
    ]);
    expect(rows[0]?.dot).toBe('bg-green-500');
  });
});

describe('planDayLabel', () => {
  it.each([
    [at(16, 23), 'Hoje · quarta-feira, 16 de dezembro'],
    [at(17, 0, 30), 'Amanhã · quinta-feira, 17 de dezembro'],
    [at(21, 9), 'Segunda-feira, 21 de dezembro'],
  ])('%s', (date, label) => {
    expect(planDayLabel(date, now)).toBe(label);
  });
});

describe('shortDuration, as the plan reads it', () => {
  it.each([
    [45, '45min'],
    [60, '1h'],
    [65, '1h05'],
    [90, '1h30'],
  ])('%i minutes read %s', (minutes, text) => {
    expect(shortDuration(minutes)).toBe(text);
  });
});

const row = (id: string, start: Date | null): PlanRow => ({
  id,
  title: id,
  group: 'g',
  start,
  mins: 30,
  createdAt: '2026-12-01T00:00:00Z',
  dot: '',
});

describe('groupPlanByDay', () => {
  it('opens a group per day in row order, the undated one last', () => {
    const groups = groupPlanByDay(
      [row('a', at(16, 9)), row('b', at(16, 18)), row('c', at(17, 8)), row('d', null)],
      now,
    );
    expect(groups.map((group) => [group.label, group.rows.map((r) => r.id)])).toEqual([
      ['Hoje · quarta-feira, 16 de dezembro', ['a', 'b']],
      ['Amanhã · quinta-feira, 17 de dezembro', ['c']],
      ['sem data definida', ['d']],
    ]);
  });
});

describe('applyFirstDayView', () => {
  const stored = () => [
    localStorage.getItem('calendar_view_mode'),
    localStorage.getItem('day_list_count'),
    localStorage.getItem('onboarding_focus_date'),
  ];

  it.each([
    ['no rows', [], '1', at(16, 0)],
    ['today and tomorrow', [row('a', at(17, 9)), row('b', at(16, 20))], '1', at(16, 0)],
    ['tomorrow only', [row('a', at(17, 9)), row('b', at(18, 9))], '3', at(17, 0)],
    ['undated only', [row('a', null)], '1', at(16, 0)],
  ])('%s', (_, rows, count, focus) => {
    localStorage.clear();
    applyFirstDayView(rows, now);
    expect(stored()).toEqual(['list', count, focus.toISOString()]);
  });

  it('a storage that refuses writes is ignored', () => {
    const original = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new Error('full');
    };
    try {
      expect(() => applyFirstDayView([row('a', at(17, 9))], now)).not.toThrow();
    } finally {
      Storage.prototype.setItem = original;
    }
  });
});
