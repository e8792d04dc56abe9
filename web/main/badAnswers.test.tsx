// What the backend (and Google through it) may send that the screen cannot use: the screen stays,
// the records that can be read show, and a list that cannot be read at all is a failed load.
import { screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GoogleEvent, Schedule, Task } from '../planning/data/records';
import { makeSchedule, makeTask, testUserId, testUuid } from '../planning/testing/records';
import { renderPlanning } from '../planning/testing/renderPlanning';
import { CalendarPage } from './CalendarPage';

const today = (hour: number) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate(), hour);
};
const readable = makeTask({
  id: testUuid(1),
  title: 'Tarefa que se lê',
  schedule: makeSchedule(testUuid(11), today(9), today(10)),
});
const badStart = makeTask({
  id: testUuid(2),
  title: 'Tarefa com data ruim',
  schedule: { ...makeSchedule(testUuid(12), today(11), today(12)), startDate: 'nope' },
});
const googleEvent = (id: string, title: string, startDate: string): GoogleEvent => ({
  id,
  title,
  startDate,
  endDate: today(15).toISOString(),
});

/** The distinct lines logged as warnings (the store may load a list more than once). */
const warnings = () =>
  [...new Set(vi.mocked(console.warn).mock.calls.map((call) => JSON.stringify(call)))].map(
    (line) => JSON.parse(line) as unknown[],
  );

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(`intro_carousel_seen_v1:${testUserId}`, 'true');
  Element.prototype.scrollIntoView = () => {};
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => vi.restoreAllMocks());

describe('answers the screen cannot use', () => {
  const wholeAnswers: [string, unknown][] = [
    ['a number', 42],
    ['a cut answer', '[{"id":"00000000-0000-4000-8000-000000000001","title":"Tar'],
    ['a list holding null', [readable, null]],
  ];

  it.each(wholeAnswers)('tasks answered with %s: a failed load, the screen stays', async (_, answer) => {
    await renderPlanning(<CalendarPage />, { tasks: answer as Task[] });
    expect(screen.getByRole('heading', { level: 1 })).toBeVisible();
    expect(screen.getByText('Sem conexão com o servidor')).toBeInTheDocument();
    expect(screen.queryByText('Tarefa que se lê')).toBeNull();
  });

  it('one task whose schedule starts at "nope" is left out, logged by its id; the others show', async () => {
    const view = await renderPlanning(<CalendarPage />, { tasks: [badStart, readable] });
    expect((await screen.findAllByText('Tarefa que se lê'))[0]).toBeVisible();
    expect(screen.queryByText('Tarefa com data ruim')).toBeNull();
    expect(view.store().tasks.map((task) => task.id)).toEqual([readable.id]);
    expect(warnings()).toEqual([[expect.stringContaining('task'), badStart.id]]);
    expect(screen.queryByText('Sem conexão com o servidor')).toBeNull();
  });

  it('one free-standing event with an end that is no date is left out', async () => {
    const event: Schedule = {
      id: testUuid(21),
      userId: testUserId,
      taskId: null,
      title: 'Evento que se lê',
      type: 'Geral',
      isCanceled: false,
      startDate: today(13).toISOString(),
      endDate: today(14).toISOString(),
      createdAt: today(1).toISOString(),
      updatedAt: today(1).toISOString(),
    };
    const broken = { ...event, id: testUuid(22), title: 'Evento ruim', endDate: 'ontem' };
    await renderPlanning(<CalendarPage />, { schedules: [broken, event] });
    expect((await screen.findAllByText('Evento que se lê'))[0]).toBeVisible();
    expect(screen.queryByText('Evento ruim')).toBeNull();
    expect(warnings()).toEqual([[expect.stringContaining('schedule'), broken.id]]);
  });

  it('one Google event whose date is not a date is left out; the other shows', async () => {
    const good = googleEvent('google-good', 'Almoço do Google', today(14).toISOString());
    const bad = googleEvent('google-bad', 'Convite estranho', '32/13/2026');
    const view = await renderPlanning(<CalendarPage />, { googleEvents: [bad, good] });
    await waitFor(() => expect(view.store().googleEvents.map((event) => event.id)).toEqual(['google-good']));
    expect((await screen.findAllByText('Almoço do Google'))[0]).toBeVisible();
    expect(screen.queryByText('Convite estranho')).toBeNull();
    expect(warnings()).toEqual([[expect.stringContaining('Google event'), 'google-bad']]);
  });

  it('Google events answered with a list holding null: no events, the screen stays', async () => {
    const view = await renderPlanning(<CalendarPage />, { googleEvents: [null] as unknown as GoogleEvent[] });
    await waitFor(() => expect(view.store().googleError).toBe('Failed to fetch Google Calendar events'));
    expect(screen.getByRole('heading', { level: 1 })).toBeVisible();
  });
});
