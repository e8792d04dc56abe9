import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dayListMessages } from './useDayListChanges';
import { renderDayList, scheduledTask, work } from './testing/renderDayList';

// These tests render the list over the real store; give them room on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

const at = (hours: number, minutes = 0) => new Date(2026, 11, 20, hours, minutes);
const focusDate = at(0);
// One task keeps the day out of the empty-day view.
const evening = scheduledTask(1, 'Jantar', at(20), at(21));

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

const schedulePosts = (view: Awaited<ReturnType<typeof renderDayList>>) =>
  view.backend
    .changes()
    .filter((request) => request.method === 'POST' && request.url === '/schedules')
    .map((request) => request.body as { startTime: string; endTime: string });

describe('typing a task into a period', () => {
  it('places it in the first free slot of the morning, though it is past', async () => {
    vi.useFakeTimers({ now: at(15), toFake: ['Date'] });
    const user = userEvent.setup();
    const view = await renderDayList({ tasks: [evening] }, { focusDate });
    await user.click(screen.getByTitle('Nova tarefa (Manhã)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Correr{Enter}');
    // Shown at once, with temporary ids, before the backend answers.
    expect(view.store().tasks[0]).toMatchObject({
      title: 'Correr',
      group: work.name,
      categoryId: work.id,
      type: 'standard',
      estimate: 30,
      schedule: { startDate: at(8).toISOString(), endDate: at(8, 30).toISOString() },
    });
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(view.backend.changes()[0]).toEqual({
      method: 'POST',
      url: '/tasks',
      body: {
        tasks: [{ title: 'Correr', group: 'Trabalho', type: 'standard', estimate: 30, status: 'ToDo' }],
      },
    });
    expect(schedulePosts(view)[0]).toMatchObject({
      startTime: at(8).toISOString(),
      endTime: at(8, 30).toISOString(),
    });
    // The row stays open, empty, for the next task.
    expect(screen.getByPlaceholderText('Nome da nova tarefa...')).toHaveValue('');
  });

  it('overlaps at the period start when the period is full, and does nothing outside the day window', async () => {
    const user = userEvent.setup();
    const busy = scheduledTask(2, 'Bloco', at(12), at(18));
    const view = await renderDayList(
      { tasks: [evening, busy], profile: { startTime: '13:00', endTime: '23:00' } },
      { focusDate },
    );
    await user.click(screen.getByTitle('Nova tarefa (Manhã)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Cedo demais{Enter}');
    expect(view.backend.changes()).toEqual([]);
    expect(screen.getByPlaceholderText('Nome da nova tarefa...')).toHaveValue('Cedo demais');

    await user.click(screen.getByTitle('Nova tarefa (Tarde)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Encaixe{Enter}');
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(schedulePosts(view)[0]).toMatchObject({
      startTime: at(13).toISOString(),
      endTime: at(13, 30).toISOString(),
    });
  });

  it('creates once when the field loses the focus right after Enter', async () => {
    const view = await renderDayList({ tasks: [evening] }, { focusDate });
    fireEvent.click(screen.getByTitle('Nova tarefa (Tarde)'));
    const input = screen.getByPlaceholderText('Nome da nova tarefa...');
    fireEvent.change(input, { target: { value: 'Uma vez só' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    fireEvent.blur(input);
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(view.backend.changes().filter((request) => request.url === '/tasks')).toHaveLength(1);
    expect(screen.queryByTestId('creation-row')).toBeNull();
  });

  it('creates what was typed when the field loses the focus; Escape and "Cancelar" create nothing', async () => {
    const user = userEvent.setup();
    const view = await renderDayList({ tasks: [evening] }, { focusDate });
    await user.click(screen.getByTitle('Nova tarefa (Tarde)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Esquecida{Escape}');
    expect(screen.queryByTestId('creation-row')).toBeNull();
    await user.click(screen.getByTitle('Nova tarefa (Tarde)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Cancelada');
    await user.click(screen.getByRole('button', { name: 'Cancelar' }));
    expect(view.backend.changes()).toEqual([]);

    await user.click(screen.getByTitle('Nova tarefa (Tarde)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Lembrada');
    await user.click(document.body);
    expect(screen.queryByTestId('creation-row')).toBeNull();
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(view.store().tasks.map((task) => task.title)).toContain('Lembrada');
  });

  it('chains tasks typed after a task, each with its chosen length, sending them in order', async () => {
    const user = userEvent.setup();
    const standup = scheduledTask(3, 'Daily', at(9, 30), at(10));
    const view = await renderDayList({ tasks: [standup, evening] }, { focusDate });
    // A pointer resting on the row (user-event's moves inside it read as leaving it).
    fireEvent.mouseOver(screen.getAllByTestId('day-list-row')[0] as HTMLElement);
    fireEvent.click(screen.getByRole('button', { name: 'Criar tarefa logo após esta' }));
    for (const [title, length] of [
      ['Primeira', '30 min'],
      ['Segunda', '15 min'],
      ['Terceira', '1h'],
    ]) {
      await user.click(screen.getByTitle('Duração'));
      await user.click(
        within(screen.getByRole('menu', { name: 'Duração' })).getByRole('menuitem', { name: length }),
      );
      // The row moves under each new task and keeps the caret.
      const input = screen.getByPlaceholderText('Nome da nova tarefa...');
      expect(input).toHaveFocus();
      await user.type(input, `${title}{Enter}`);
    }
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(3));
    expect(schedulePosts(view).map((body) => [body.startTime, body.endTime])).toEqual([
      [at(10).toISOString(), at(10, 30).toISOString()],
      [at(10, 30).toISOString(), at(10, 45).toISOString()],
      [at(10, 45).toISOString(), at(11, 45).toISOString()],
    ]);
    expect(view.backend.changes().map((request) => `${request.method} ${request.url}`)).toEqual([
      'POST /tasks',
      'POST /schedules',
      'POST /tasks',
      'POST /schedules',
      'POST /tasks',
      'POST /schedules',
    ]);
    // The row now follows the newest task, by its backend id.
    const rows = screen.getAllByTestId('day-list-row').map((element) => element.textContent ?? '');
    expect(rows.findIndex((text) => text.includes('Terceira'))).toBe(3);
    expect(screen.getByTestId('creation-row').previousElementSibling).toHaveTextContent('Terceira');
  });

  it('a failed task of a chain leaves the row open, back under the task before it, with the name being typed', async () => {
    const user = userEvent.setup();
    const standup = scheduledTask(3, 'Daily', at(9, 30), at(10));
    const view = await renderDayList({ tasks: [standup, evening] }, { focusDate });
    let refuse: (answer: [number, unknown]) => void = () => {};
    let creations = 0;
    // The first creation waits, then fails; the next one is stored.
    view.backend.mock
      .onPost('/tasks')
      .reply(() =>
        ++creations === 1
          ? new Promise((resolve) => (refuse = resolve))
          : [201, [{ id: '00000000-0000-4000-8000-00000000beef' }]],
      );
    fireEvent.mouseOver(screen.getAllByTestId('day-list-row')[0] as HTMLElement);
    fireEvent.click(screen.getByRole('button', { name: 'Criar tarefa logo após esta' }));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Primeira{Enter}');
    expect(screen.getByTestId('creation-row').previousElementSibling).toHaveTextContent('Primeira');
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Segunda');

    refuse([500, {}]);
    await waitFor(() => expect(view.toasts()).toEqual([dayListMessages.create]));
    const row = screen.getByTestId('creation-row');
    expect(row.previousElementSibling).toHaveTextContent('Daily');
    const input = within(row).getByPlaceholderText('Nome da nova tarefa...');
    expect(input).toHaveValue('Segunda');
    expect(input).toHaveFocus();

    await user.type(input, '{Enter}');
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(schedulePosts(view)[0]).toEqual({
      taskId: expect.any(String),
      startTime: at(10).toISOString(),
      endTime: at(10, 30).toISOString(),
    });
  });

  it('keeps the 5-minute quick choice for the next task, and resets it when the row closes', async () => {
    const user = userEvent.setup();
    const view = await renderDayList({ tasks: [evening] }, { focusDate });
    await user.click(screen.getByTitle('Nova tarefa (Noite)'));
    await user.click(screen.getByTitle('Duração'));
    await user.click(screen.getByRole('menuitem', { name: '5 min' }));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Rápida{Enter}');
    expect(screen.getByTitle('Duração')).toHaveTextContent('5 min');
    await user.keyboard('{Escape}');
    await user.click(screen.getByTitle('Nova tarefa (Noite)'));
    expect(screen.getByTitle('Duração')).toHaveTextContent('30 min');
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(view.backend.changes()[0]?.body).toEqual({
      tasks: [{ title: 'Rápida', group: 'Trabalho', type: 'quick', estimate: 5, status: 'ToDo' }],
    });
  });

  it('removes the task with one toast when its schedule cannot be created', async () => {
    const user = userEvent.setup();
    const view = await renderDayList(
      { tasks: [evening] },
      { focusDate, failures: [{ method: 'POST', url: '/schedules', status: 500 }] },
    );
    await user.click(screen.getByTitle('Nova tarefa (Tarde)'));
    await user.type(screen.getByPlaceholderText('Nome da nova tarefa...'), 'Falha{Enter}');
    await waitFor(() => expect(view.toasts()).toEqual([dayListMessages.create]));
    expect(view.store().tasks.some((task) => task.title === 'Falha' && task.id.startsWith('temp-'))).toBe(
      false,
    );
  });
});
