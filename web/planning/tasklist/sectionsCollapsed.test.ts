import { afterEach, describe, expect, it, vi } from 'vitest';
import { SECTIONS_COLLAPSED_KEY } from '../../shell/kit/localStore';
import { readSectionsCollapsed, writeSectionsCollapsed } from './sectionsCollapsed';

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('collapsed sections', () => {
  it.each([
    ['{"overdue":true}', { backlog: false, overdue: true }],
    ['{"backlog":true,"overdue":false,"other":1}', { backlog: true, overdue: false }],
    ['not json', { backlog: false, overdue: false }],
    ['{"overdue":"yes"}', { backlog: false, overdue: false }],
    ['[true]', { backlog: false, overdue: false }],
    ['null', { backlog: false, overdue: false }],
  ])('stored %s reads %o', (stored, expected) => {
    localStorage.setItem(SECTIONS_COLLAPSED_KEY, stored);
    expect(readSectionsCollapsed()).toEqual(expected);
  });

  it('gives the defaults when storage refuses, and ignores a refused write', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(readSectionsCollapsed()).toEqual({ backlog: false, overdue: false });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    expect(() => writeSectionsCollapsed({ backlog: true, overdue: false })).not.toThrow();
  });
});
