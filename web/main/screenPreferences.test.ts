import { afterEach, describe, expect, it, vi } from 'vitest';
import { initialFocusDate, readScreenPreferences } from './screenPreferences';

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe('the stored preferences', () => {
  it.each([
    ['nothing stored', {}, { viewMode: 'list', sidebarOpen: true, listDayCount: 1, gridDayCount: 7 }],
    [
      'every value valid',
      { calendar_view_mode: 'grid', task_sidebar_open: 'false', day_list_count: '3', grid_day_count: '5' },
      { viewMode: 'grid', sidebarOpen: false, listDayCount: 3, gridDayCount: 5 },
    ],
    [
      'counts not offered in their mode',
      { grid_day_count: '4', day_list_count: '5' },
      { viewMode: 'list', sidebarOpen: true, listDayCount: 1, gridDayCount: 7 },
    ],
    [
      'values of another kind',
      { calendar_view_mode: 'GRID', task_sidebar_open: 'no', day_list_count: 'x', grid_day_count: '' },
      { viewMode: 'list', sidebarOpen: true, listDayCount: 1, gridDayCount: 7 },
    ],
  ])('%s', (_, stored: Record<string, string>, expected) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    expect(readScreenPreferences()).toEqual(expected);
  });

  it('falls back to the defaults when storage cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(readScreenPreferences()).toEqual({
      viewMode: 'list',
      sidebarOpen: true,
      listDayCount: 1,
      gridDayCount: 7,
    });
    expect(initialFocusDate(new Date(2026, 11, 16, 15))).toEqual(new Date(2026, 11, 16));
  });
});

describe('the focus date the onboarding leaves', () => {
  const now = new Date(2026, 11, 16, 15, 30);

  it.each([
    ['absent', null, new Date(2026, 11, 16)],
    ['a valid date', '2026-12-18T13:45:00', new Date(2026, 11, 18)],
    ['an invalid date', 'amanhã', new Date(2026, 11, 16)],
  ])('%s', (_, stored, expected) => {
    if (stored !== null) localStorage.setItem('onboarding_focus_date', stored);
    expect(initialFocusDate(now)).toEqual(expected);
  });
});
