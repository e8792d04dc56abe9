import { describe, expect, it } from 'vitest';
import { makeCategory, testUuid } from '../testing/records';
import { findCategoryByName, sameCategoryName } from './categoryNames';

describe('category names', () => {
  it.each([
    ['Trabalho', 'trabalho', true],
    ['SAÚDE', 'saúde', true],
    ['Saúde', 'Saude', false],
    ['Casa', 'Casa ', false],
  ])('%s and %s are the same name: %s', (a, b, same) => {
    expect(sameCategoryName(a, b)).toBe(same);
  });

  it('finds the category whatever the letter case', () => {
    const work = makeCategory({ id: testUuid(1), name: 'Trabalho' });
    expect(findCategoryByName([work], 'TRABALHO')).toBe(work);
    expect(findCategoryByName([work], 'Lazer')).toBeUndefined();
  });
});
