import { describe, expect, it } from 'vitest';
import type { GoogleCalendar } from '../planning/data/records';
import { isSelectionDirty, selectionSummary, toggled } from './googleSelection';

const calendar = (id: string, isSelected: boolean): GoogleCalendar => ({
  id,
  name: id,
  primary: false,
  isSelected,
});
const listed = [calendar('a', true), calendar('b', false), calendar('c', true)];

describe('the Google calendar choice', () => {
  it.each([
    ['as stored', ['a', 'c'], false],
    ['the same ids in another order', ['c', 'a'], false],
    ['one more', ['a', 'b', 'c'], true],
    ['one fewer', ['a'], true],
    ['as many, another id', ['a', 'b'], true],
    ['emptied', [], true],
  ])('is dirty when %s: %s', (_, ids, dirty) => {
    expect(isSelectionDirty(listed, new Set(ids))).toBe(dirty);
  });

  it('is clean again after ticking and unticking a box, and keeps the order of ticking', () => {
    const ticked = toggled(new Set(['a', 'c']), 'b');
    expect([...ticked]).toEqual(['a', 'c', 'b']);
    expect(isSelectionDirty(listed, toggled(ticked, 'b'))).toBe(false);
  });

  it.each([
    [0, 3, '0 de 3 selecionadas'],
    [1, 1, '1 de 1 selecionada'],
    [0, 1, '0 de 1 selecionada'],
    [2, 0, '2 de 0 selecionadas'],
  ])('counts %i of %i', (chosen, total, text) => {
    expect(selectionSummary(chosen, total)).toBe(text);
  });
});
