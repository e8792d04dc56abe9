import { describe, expect, it } from 'vitest';
import { makeCategory, testUuid } from '../testing/records';
import { defaultCategoryName } from '../categories/categoryNames';
import { durationChoices, formatDuration } from '../../shell/kit/duration';

describe('formatDuration', () => {
  it.each([
    [5, '5 min'],
    [59, '59 min'],
    [60, '1h'],
    [90, '1h 30m'],
    [125, '2h 5m'],
    [180, '3h'],
  ])('%i minutes read %s', (minutes, text) => {
    expect(formatDuration(minutes)).toBe(text);
  });

  it('labels the menu 15 min to 3h', () => {
    expect(durationChoices.map(formatDuration)).toEqual([
      '15 min',
      '30 min',
      '45 min',
      '1h',
      '1h 30m',
      '2h',
      '3h',
    ]);
  });
});

describe('defaultCategoryName', () => {
  it('is the default category, else "Geral"', () => {
    const home = makeCategory({ id: testUuid(1), name: 'Casa' });
    const work = makeCategory({ id: testUuid(2), name: 'Trabalho', isDefault: true });
    expect(defaultCategoryName([home, work])).toBe('Trabalho');
    expect(defaultCategoryName([home])).toBe('Geral');
  });
});
