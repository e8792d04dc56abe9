import { describe, expect, it } from 'vitest';
import { parseTypedDate, withDateSlash } from './typedDate';

describe('parseTypedDate', () => {
  it.each([
    ['20/12/2026', new Date(2026, 11, 20)],
    ['5/1/2027', new Date(2027, 0, 5)],
    [' 05/01/2027 ', new Date(2027, 0, 5)],
    ['05012027', new Date(2027, 0, 5)],
    ['29/02/2028', new Date(2028, 1, 29)],
    ['29/02/2026', null],
    ['31/04/2026', null],
    ['00/12/2026', null],
    ['12/13/2026', null],
    ['10/12/0000', null],
    ['12/22/2026', null],
    ['2026-12-20', null],
    ['20/12/26', null],
    ['20/12', null],
    ['', null],
  ])('%j reads %s', (text, expected) => {
    expect(parseTypedDate(text)).toEqual(expected);
  });
});

describe('withDateSlash', () => {
  it.each([
    ['', '2', '2'],
    ['2', '20', '20/'],
    ['20/', '20/1', '20/1'],
    ['20/1', '20/12', '20/12/'],
    ['20/12/', '20/12/2', '20/12/2'],
    ['5/', '5/1', '5/1'],
    ['5/1', '5/12', '5/12/'],
    ['20/', '20', '20'],
    ['20/12/', '20/12', '20/12'],
    ['', '20122026', '20122026'],
  ])('%j then %j shows %j', (before, after, shown) => {
    expect(withDateSlash(before, after)).toBe(shown);
  });
});
