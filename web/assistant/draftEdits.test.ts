import { describe, expect, it } from 'vitest';
import type { TaskDraft } from './conversationRecords';
import { effectiveDuration, sortDrafts, withDuration, withEndTime, withStartTime } from './draftEdits';
import { draft } from './testing/conversationFixtures';

const local = (hours: number, minutes = 0, day = 17) => new Date(2026, 11, day, hours, minutes).toISOString();
const dated = (title: string, start: string, end: string, overrides: Partial<TaskDraft> = {}) =>
  draft(title, { startDate: start, endDate: end, ...overrides });

describe('sortDrafts', () => {
  it('puts dated drafts first by start, the others after them as they came', () => {
    const drafts = [
      dated('15h', local(15), local(16)),
      draft('sem hora A'),
      dated('9h', local(9), local(10)),
      draft('sem hora B'),
    ];
    expect(sortDrafts(drafts).map((d) => d.title)).toEqual(['9h', '15h', 'sem hora A', 'sem hora B']);
  });
});

describe('effectiveDuration', () => {
  it.each([
    [draft('a', { estimate: 45 }), 45],
    [draft('b', { type: 'quick' }), 5],
    [draft('c', { type: 'quick', estimate: null }), 5],
    [draft('d'), 30],
  ])('%#', (given, minutes) => expect(effectiveDuration(given)).toBe(minutes));
});

describe('draft edits', () => {
  const ninetoten = dated('x', local(9), local(10), { estimate: 60 });

  it.each<[string, TaskDraft, TaskDraft]>([
    [
      'a length on an undated draft changes only its estimate',
      withDuration(draft('x'), 45),
      draft('x', { estimate: 45 }),
    ],
    [
      'a length on a dated draft also moves its end',
      withDuration(ninetoten, 45),
      { ...ninetoten, estimate: 45, endDate: local(9, 45) },
    ],
    [
      'a start keeps the length',
      withStartTime(ninetoten, '14:30'),
      { ...ninetoten, startDate: local(14, 30), endDate: local(15, 30) },
    ],
    [
      'an end sets the length',
      withEndTime(ninetoten, '11:30'),
      { ...ninetoten, endDate: local(11, 30), estimate: 150 },
    ],
    ['an end before the start changes nothing', withEndTime(ninetoten, '08:30'), ninetoten],
    ['an end equal to the start changes nothing', withEndTime(ninetoten, '09:00'), ninetoten],
    ['an end without a start changes nothing', withEndTime(draft('x'), '11:00'), draft('x')],
    ['an empty start changes nothing', withStartTime(ninetoten, ''), ninetoten],
    ['an empty end changes nothing', withEndTime(ninetoten, ''), ninetoten],
  ])('%s', (_name, edited, expected) => {
    expect(edited).toEqual(expected);
  });

  it('gives an undated standard draft 09:00 today and its 30 minutes', () => {
    const now = new Date(2026, 11, 16, 18, 42, 13, 500);
    expect(withStartTime(draft('x'), '09:00', now)).toEqual(
      draft('x', { startDate: local(9, 0, 16), endDate: local(9, 30, 16) }),
    );
  });
});
