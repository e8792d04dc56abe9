import { describe, expect, it } from 'vitest';
import { historyDayLabel, historyRows } from './historyDays';
import { conversation } from './testing/conversationFixtures';

const today = new Date(2026, 11, 16, 9, 0);

describe('historyDayLabel', () => {
  it.each([
    ['today, early', new Date(2026, 11, 16, 0, 5), 'HOJE'],
    ['yesterday, late', new Date(2026, 11, 15, 23, 59), 'ONTEM'],
    ['two days ago', new Date(2026, 11, 14, 12), '14 DE DEZ'],
    ['in May (no full stop to remove)', new Date(2026, 4, 3), '03 DE MAI'],
  ])('%s', (_name, at, label) => {
    expect(historyDayLabel(at, today)).toBe(label);
  });
});

describe('historyRows', () => {
  it('heads each run of the same day once, in the order held', () => {
    const at = (day: number) => new Date(2026, 11, day, 10).toISOString();
    const rows = historyRows(
      [
        conversation('a', { updatedAt: at(16) }),
        conversation('b', { updatedAt: at(16) }),
        conversation('c', { updatedAt: at(14) }),
        conversation('d', { updatedAt: at(16) }),
      ],
      today,
    );
    expect(rows.map((row) => [row.conversation.id, row.heading])).toEqual([
      ['a', 'HOJE'],
      ['b', null],
      ['c', '14 DE DEZ'],
      ['d', 'HOJE'],
    ]);
  });
});
