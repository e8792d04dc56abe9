import { describe, expect, it } from 'vitest';
import { dayCountLabel, isTodayVisible, periodTitle, stepTitles } from './visiblePeriod';

describe('the period title', () => {
  it.each([
    ['one day', new Date(2026, 6, 31), 1, 'sexta-feira, 31 de julho'],
    ['a week inside one month', new Date(2026, 11, 16), 7, '13 – 19 de dezembro'],
    ['three days over two months', new Date(2026, 6, 31), 3, '30 de jul. – 1 de ago.'],
    ['a week over two years', new Date(2026, 11, 31), 7, '27 de dez. – 2 de jan.'],
  ])('%s', (_, focus, count, title) => {
    expect(periodTitle(focus, count)).toBe(title);
  });
});

describe('"Hoje"', () => {
  const now = new Date(2026, 11, 16, 9);
  it.each([
    ['today in focus', new Date(2026, 11, 16), 1, true],
    ['tomorrow alone', new Date(2026, 11, 17), 1, false],
    ['tomorrow in the middle of three days', new Date(2026, 11, 17), 3, true],
    ['the Saturday of the same week', new Date(2026, 11, 19), 7, true],
    ['the next week', new Date(2026, 11, 20), 7, false],
  ])('%s', (_, focus, count, visible) => {
    expect(isTodayVisible(focus, count, now)).toBe(visible);
  });
});

describe('labels', () => {
  it.each([
    [1, 'Dia anterior', 'Próximo dia', '1 dia'],
    [3, 'Período anterior', 'Próximo período', '3 dias'],
    [7, 'Semana anterior', 'Próxima semana', '7 dias'],
  ])('%i days', (count, previous, next, label) => {
    expect(stepTitles(count)).toEqual({ previous, next });
    expect(dayCountLabel(count)).toBe(label);
  });
});
