import { describe, expect, it } from 'vitest';
import { categoryAccentClass, colorKeyForName, paletteForKey, resolveCategoryPalette } from './palette';

describe('colorKeyForName', () => {
  it.each([
    ['', 'blue'],
    ['abc', 'pink'],
    ['Geral', 'green'],
    ['Saúde', 'green'],
    // Outside the basic plane a character counts as its two surrogate units: 0xd83d + 0xde00.
    ['😀', 'cyan'],
  ])('%j derives %s', (text, key) => {
    expect(colorKeyForName(text)).toBe(key);
  });
});

describe('resolveCategoryPalette', () => {
  it('takes an explicit palette colour over the id and the name', () => {
    expect(resolveCategoryPalette('some-id', 'Geral', 'teal')).toEqual({
      accent: 'bg-teal-500',
      border: 'border-teal-500',
      bg: 'bg-teal-500/60',
      bgSoft: 'bg-teal-500/25',
      text: 'text-teal-300',
    });
  });

  it('derives from the id, ignoring the name, when there is no colour', () => {
    expect(resolveCategoryPalette('abc', 'Geral', null)).toBe(paletteForKey('pink'));
  });

  it('treats a colour that is not a palette key as no colour', () => {
    expect(resolveCategoryPalette('abc', 'Geral', '#ff0000')).toBe(paletteForKey('pink'));
    expect(resolveCategoryPalette(undefined, 'Geral', '#ff0000')).toBe(paletteForKey('green'));
  });

  it('falls back to the name, then to the empty text', () => {
    expect(resolveCategoryPalette('', 'abc')).toBe(paletteForKey('pink'));
    expect(categoryAccentClass()).toBe('bg-blue-500');
  });
});
