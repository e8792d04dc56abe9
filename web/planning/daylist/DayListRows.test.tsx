import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { dayListMessages } from './useDayListChanges';
import { home, renderDayList, scheduledTask, work } from './testing/renderDayList';

// These tests render the list over the real store; give them room on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

const at = (hours: number, minutes = 0) => new Date(2026, 11, 20, hours, minutes);
const focusDate = at(0);
const meeting = scheduledTask(1, 'Reunião', at(9), at(9, 45));

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const row = (title: string) => {
  const found = screen.getAllByTestId('day-list-row').find((element) => element.textContent?.includes(title));
  if (!found) throw new Error(`no row ${title}`);
  return found;
};

describe('editing a time', () => {
  it.each([
    ['a start of 10:30 moves the task, keeping its length', 'start', '10:30', [at(10, 30), at(11, 15)]],
    ['an end of 10:15 moves the end only', 'end', '10:15', [at(9), at(10, 15)]],
    ['an end of 09:00 is refused (not after the start)', 'end', '09:00', null],
    ['9:00 is refused (one-digit hour)', 'start', '9:00', null],
    ['24:00 is refused', 'end', '24:00', null],
    ['the shown time is no change', 'start', '09:00', null],
  ] as const)('%s', async (_name, field, text, moved) => {
    const user = userEvent.setup();
    const view = await renderDayList({ tasks: [meeting] }, { focusDate });
    const hint =
      field === 'start' ? 'Clique para mudar o horário de início' : 'Clique para mudar o horário de término';
    await user.click(within(row('Reunião')).getByTitle(hint));
    const input = within(row('Reunião')).getByRole('textbox');
    // The editor opens on the time the row shows, in the user's zone.
    expect(input).toHaveValue(field === 'start' ? '09:00' : '09:45');
    await user.clear(input);
    await user.type(input, `${text}{Enter}`);
    if (!moved) {
      expect(view.backend.changes()).toEqual([]);
      expect(view.scheduleOf(meeting.id)?.startDate).toBe(at(9).toISOString());
      return;
    }
    const [start, end] = moved;
    expect(view.scheduleOf(meeting.id)).toMatchObject({
      startDate: start.toISOString(),
      endDate: end.toISOString(),
    });
    await waitFor(() =>
      expect(view.backend.changes()).toEqual([
        {
          method: 'PUT',
          url: `/schedules/${meeting.schedule?.id}`,
          body: { startDate: start.toISOString(), endDate: end.toISOString() },
        },
      ]),
    );
  });

  it('puts the old times back, with one toast and a reload, when the backend refuses', async () => {
    const user = userEvent.setup();
    const url = `/schedules/${meeting.schedule?.id}`;
    const view = await renderDayList(
      { tasks: [meeting] },
      { focusDate, failures: [{ method: 'PUT', url, status: 500 }] },
    );
    const loads = view.taskLoads();
    await user.click(within(row('Reunião')).getByTitle('Clique para mudar o horário de início'));
    await user.type(within(row('Reunião')).getByRole('textbox'), '{Backspace>5}11:00{Enter}');
    await waitFor(() => expect(view.toasts()).toEqual([dayListMessages.time]));
    expect(view.taskLoads()).toBe(loads + 1);
  });
});

describe('renaming', () => {
  it('sends the trimmed title once; blank or unchanged titles send nothing', async () => {
    const user = userEvent.setup();
    const view = await renderDayList({ tasks: [meeting] }, { focusDate });
    await user.click(screen.getByTitle('Clique para renomear'));
    await user.type(screen.getByRole('textbox'), '{Escape}');
    await user.click(screen.getByTitle('Clique para renomear'));
    await user.clear(screen.getByRole('textbox'));
    await user.type(screen.getByRole('textbox'), '   {Enter}');
    await user.click(screen.getByTitle('Clique para renomear'));
    await user.type(screen.getByRole('textbox'), '{Enter}');
    expect(view.backend.changes()).toEqual([]);

    await user.click(screen.getByTitle('Clique para renomear'));
    await user.clear(screen.getByRole('textbox'));
    await user.type(screen.getByRole('textbox'), '  Reunião de equipe  {Enter}');
    expect(row('Reunião de equipe')).toBeInTheDocument();
    await waitFor(() =>
      expect(view.backend.changes()).toEqual([
        { method: 'PUT', url: `/tasks/${meeting.id}`, body: { title: 'Reunião de equipe' } },
      ]),
    );
  });

  it('reverts a title the backend refuses, with one toast and a reload of the tasks', async () => {
    const user = userEvent.setup();
    const view = await renderDayList(
      { tasks: [meeting] },
      { focusDate, failures: [{ method: 'PUT', url: `/tasks/${meeting.id}`, status: 400 }] },
    );
    const loads = view.taskLoads();
    await user.click(screen.getByTitle('Clique para renomear'));
    await user.type(screen.getByRole('textbox'), `${'x'.repeat(20)}{Enter}`);
    await waitFor(() => expect(view.toasts()).toEqual([dayListMessages.rename]));
    expect(view.store().tasks[0]?.title).toBe('Reunião');
    expect(view.taskLoads()).toBe(loads + 1);
  });
});

describe('the category menu', () => {
  it('moves the task to the chosen category, sending its group only; the same category sends nothing', async () => {
    const user = userEvent.setup();
    const view = await renderDayList({ tasks: [meeting] }, { focusDate });
    await user.click(screen.getByTitle('Mudar categoria'));
    const menu = screen.getByRole('menu', { name: 'Categorias' });
    await user.click(within(menu).getByRole('button', { name: /Trabalho/ }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(view.backend.changes()).toEqual([]);

    await user.click(screen.getByTitle('Mudar categoria'));
    await user.click(within(screen.getByRole('menu')).getByRole('button', { name: /Casa/ }));
    expect(view.store().tasks[0]).toMatchObject({ group: home.name, categoryId: home.id });
    await waitFor(() =>
      expect(view.backend.changes()).toEqual([
        { method: 'PUT', url: `/tasks/${meeting.id}`, body: { group: 'Casa' } },
      ]),
    );
  });
});

describe('the row', () => {
  it('hands removing, starting and completing to the main screen', async () => {
    const user = userEvent.setup();
    const calls: [string, CalendarEvent][] = [];
    const handlers = {
      onRemoveEvent: (event: CalendarEvent) => calls.push(['remove', event]),
      onStartTask: (event: CalendarEvent) => calls.push(['start', event]),
      onToggleCompletion: (event: CalendarEvent) => calls.push(['toggle', event]),
    };
    await renderDayList({ tasks: [meeting] }, { focusDate, handlers });
    await user.hover(row('Reunião'));
    await user.click(screen.getByRole('button', { name: 'Remover do dia (volta ao backlog)' }));
    await user.click(screen.getByRole('button', { name: 'Iniciar tarefa' }));
    await user.click(screen.getByRole('button', { name: 'Marcar como concluída' }));
    expect(calls.map(([name, event]) => [name, event.id])).toEqual([
      ['remove', meeting.id],
      ['start', meeting.id],
      ['toggle', meeting.id],
    ]);
  });

  it('offers nothing that needs the backend’s id while the task or its schedule is temporary', async () => {
    const waiting = scheduledTask(2, 'Aguardando', at(10), at(10, 30), { id: 'temp-1' });
    const unsavedSchedule = scheduledTask(3, 'Sem agenda salva', at(11), at(11, 30));
    if (unsavedSchedule.schedule) unsavedSchedule.schedule.id = 'temp-2';
    const user = userEvent.setup();
    await renderDayList({ tasks: [waiting, unsavedSchedule] }, { focusDate });
    for (const title of ['Aguardando', 'Sem agenda salva']) {
      const element = row(title);
      await user.hover(element);
      expect(element).not.toHaveAttribute('draggable', 'true');
      expect(within(element).queryByTitle('Clique para renomear')).not.toBeInTheDocument();
      expect(within(element).queryByTitle('Clique para mudar o horário de início')).not.toBeInTheDocument();
      expect(within(element).queryByRole('button', { name: 'Remover do dia (volta ao backlog)' })).toBeNull();
      expect(within(element).queryByRole('button', { name: 'Iniciar tarefa' })).toBeNull();
      expect(within(element).getByRole('button', { name: 'Marcar como concluída' })).toBeDisabled();
    }
  });

  it('shows a free-standing event without editing, and turns it grey once it has ended', async () => {
    vi.useFakeTimers({ now: at(9, 50), toFake: ['Date', 'setInterval', 'clearInterval'] });
    try {
      const schedules = [
        {
          id: 'e1',
          userId: work.userId,
          taskId: null,
          title: 'Dentista',
          type: null,
          categoryId: null,
          category: null,
          isCanceled: false,
          startDate: at(9).toISOString(),
          endDate: at(10).toISOString(),
          createdAt: at(0).toISOString(),
          updatedAt: at(0).toISOString(),
        },
      ];
      await renderDayList({ schedules }, { focusDate });
      const title = within(row('Dentista')).getByText('Dentista');
      expect(title).not.toHaveClass('line-through');
      expect(within(row('Dentista')).queryAllByRole('button')).toEqual([]);
      act(() => vi.advanceTimersByTime(30_000 * 21));
      expect(within(row('Dentista')).getByText('Dentista')).toHaveClass('line-through');
    } finally {
      vi.useRealTimers();
    }
  });

  it('puts a task whose time is now in focus', async () => {
    vi.useFakeTimers({ now: at(9, 10), toFake: ['Date'] });
    try {
      await renderDayList({ tasks: [meeting] }, { focusDate });
      expect(within(row('Reunião')).getByText('em foco agora')).toBeInTheDocument();
      expect(within(row('Reunião')).queryByTitle('Mudar categoria')).toBeNull();
      expect(within(row('Reunião')).getByRole('button', { name: 'Iniciar tarefa' })).not.toHaveClass(
        'invisible',
      );
    } finally {
      vi.useRealTimers();
    }
  });
});

it('opens a row menu upward near the bottom of the list', async () => {
  const user = userEvent.setup();
  await renderDayList({ tasks: [meeting] }, { focusDate });
  const button = screen.getByTitle('Mudar categoria');
  vi.spyOn(button, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 700, 60, 16));
  vi.spyOn(screen.getByTestId('day-list'), 'getBoundingClientRect').mockReturnValue(
    new DOMRect(0, 0, 800, 760),
  );
  await user.click(button);
  const menu = screen.getByRole('menu');
  expect(menu).toHaveClass('bottom-full');
  expect(menu.style.maxHeight).toBe('240px');
  fireEvent.click(screen.getByTestId('menu-backdrop'));
  expect(screen.queryByRole('menu')).toBeNull();
});
