import { expect, it } from 'vitest';
import { dayHeaderText } from './dayHeader';

it.each([
  [new Date(2026, 11, 14), 'Seg 14'],
  [new Date(2026, 11, 19), 'Sáb 19'],
  [new Date(2026, 11, 20), 'Dom 20'],
])('%s reads %s', (day, text) => {
  expect(dayHeaderText(day)).toBe(text);
});
