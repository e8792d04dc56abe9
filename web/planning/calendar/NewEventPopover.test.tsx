import userEvent from '@testing-library/user-event';
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { answerChangesLikeBackend } from '../testing/fakeBackend';
import { makeCategory, makeTask, testUuid } from '../testing/records';
import { renderPlanning } from '../testing/renderPlanning';
import { CalendarOverStore } from './testing/CalendarOverStore';
import { isBookableRange, withTypedTime } from './newEventForm';

const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);
const categories = [
  makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple', isDefault: true }),
  makeCategory({ id: testUuid(2), name: 'Casa', color: 'teal' }),
];
const tasks = [makeTask({ id: testUuid(10), title: 'Ler', group: 'Trabalho', categoryId: testUuid(1) })];

async function mount(seed = { categories, tasks }) {
  const view = await renderPlanning(<CalendarOverStore focusDate={dec(16)} />, seed);
  answerChangesLikeBackend(view.backend, seed);
  return view;
}

/** A click on Wednesday's 09:00 slot (jsdom boxes sit at 0, so the pointer's y is the column's). */
function clickSlot(y = 9 * 72 + 4) {
  const column = document.querySelector(`[data-day="${dec(16).toDateString()}"]`) as HTMLElement;
  fireEvent.mouseDown(column, { clientX: 400, clientY: y });
  fireEvent.mouseUp(document.querySelector('[data-day-count]') as HTMLElement, { clientX: 400, clientY: y });
}

const dialog = () => screen.getByRole('dialog', { name: 'Novo evento' });

beforeEach(() => {
  vi.useFakeTimers({ now: dec(16, 7), toFake: ['Date'] });
});
afterEach(() => vi.useRealTimers());

// Each test mounts the whole store and grid; a busy machine needs more than the default time.
describe('NewEventPopover', { timeout: 20_000 }, () => {
  it('a click on a slot opens it for 30 minutes and creates a standard task with that schedule', async () => {
    const view = await mount();
    clickSlot();
    expect(within(dialog()).getByTitle('Clique para editar')).toHaveTextContent('09:00 — 09:30');
    expect(within(dialog()).getByRole('button', { name: /Trabalho/ })).toBeInTheDocument();
    const title = within(dialog()).getByPlaceholderText('Título');
    expect(title).toHaveFocus();
    fireEvent.change(title, { target: { value: 'Planejar' } });
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Criar' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(view.backend.changes()).toHaveLength(2));
    expect(view.backend.changes()).toEqual([
      {
        method: 'POST',
        url: '/tasks',
        body: {
          tasks: [{ title: 'Planejar', group: 'Trabalho', type: 'standard', estimate: 30, status: 'ToDo' }],
        },
      },
      {
        method: 'POST',
        url: '/schedules',
        body: {
          taskId: expect.any(String),
          startTime: dec(16, 9).toISOString(),
          endTime: dec(16, 9, 30).toISOString(),
        },
      },
    ]);
    await waitFor(() => expect(view.store().tasks[0]?.schedule?.id).not.toMatch(/^temp-/));
  });

  it('with the switch off creates a free-standing event of the chosen name', async () => {
    const view = await mount();
    clickSlot();
    fireEvent.change(within(dialog()).getByPlaceholderText('Título'), { target: { value: 'Dentista' } });
    fireEvent.click(within(dialog()).getByRole('switch'));
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Criar' }));
    await waitFor(() => expect(view.backend.changes()).toHaveLength(1));
    expect(view.backend.changes()[0]).toEqual({
      method: 'POST',
      url: '/schedules',
      body: {
        title: 'Dentista',
        type: 'Trabalho',
        startTime: dec(16, 9).toISOString(),
        endTime: dec(16, 9, 30).toISOString(),
      },
    });
    await waitFor(() => expect(view.store().schedulesWithoutTasks[0]?.id).not.toMatch(/^temp-/));
  });

  it('keeps the typed title when closed, and a cleared time field changes nothing', async () => {
    const view = await mount();
    clickSlot();
    fireEvent.change(within(dialog()).getByPlaceholderText('Título'), { target: { value: 'Rascunho' } });
    fireEvent.click(within(dialog()).getByTitle('Clique para editar'));
    const start = within(dialog()).getByLabelText('Início');
    fireEvent.change(start, { target: { value: '' } });
    fireEvent.blur(start);
    fireEvent.click(within(dialog()).getByTitle('Fechar'));
    expect(screen.queryByRole('dialog')).toBeNull();
    clickSlot(10 * 72 + 4);
    expect(within(dialog()).getByPlaceholderText('Título')).toHaveValue('Rascunho');
    expect(within(dialog()).getByTitle('Clique para editar')).toHaveTextContent('10:00 — 10:30');
    expect(view.backend.changes()).toEqual([]);
  });

  it('takes times typed as digits, 24-hour, and drops one left with Escape', async () => {
    await mount();
    const user = userEvent.setup({ delay: null });
    clickSlot();
    fireEvent.click(within(dialog()).getByTitle('Clique para editar'));
    const start = within(dialog()).getByLabelText('Início');
    expect(start).toHaveFocus();
    await user.keyboard('0815{Enter}');
    expect(within(dialog()).getByTitle('Clique para editar')).toHaveTextContent('08:15 — 09:30');
    fireEvent.click(within(dialog()).getByTitle('Clique para editar'));
    await user.click(within(dialog()).getByLabelText('Fim'));
    await user.keyboard('1500{Enter}');
    expect(within(dialog()).getByTitle('Clique para editar')).toHaveTextContent('08:15 — 15:00');
    fireEvent.click(within(dialog()).getByTitle('Clique para editar'));
    await user.click(within(dialog()).getByLabelText('Início'));
    await user.keyboard('11{Escape}');
    expect(within(dialog()).getByLabelText('Início')).toHaveValue('08:15');
    await user.click(within(dialog()).getByPlaceholderText('Título'));
    expect(within(dialog()).getByTitle('Clique para editar')).toHaveTextContent('08:15 — 15:00');
  });

  it('keeps "Criar" inactive while the end is not after the start', async () => {
    await mount();
    clickSlot();
    fireEvent.change(within(dialog()).getByPlaceholderText('Título'), { target: { value: 'Ao contrário' } });
    fireEvent.click(within(dialog()).getByTitle('Clique para editar'));
    const end = within(dialog()).getByLabelText('Fim');
    fireEvent.change(end, { target: { value: '08:30' } });
    fireEvent.blur(end);
    expect(within(dialog()).getByTitle('Clique para editar')).toHaveTextContent('09:00 — 08:30');
    expect(within(dialog()).getByRole('button', { name: 'Criar' })).toBeDisabled();
  });

  it('gives the default category to a newly opened popover, "Geral" without one', async () => {
    await mount({ categories: [makeCategory({ id: testUuid(2), name: 'Casa' })], tasks });
    clickSlot();
    expect(within(dialog()).getByRole('button', { name: /Geral/ })).toBeInTheDocument();
  });

  it('says the creation failed and takes the task back out', async () => {
    const view = await mount();
    view.backend.mock.onPost('/tasks').reply(500);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    clickSlot();
    fireEvent.change(within(dialog()).getByPlaceholderText('Título'), { target: { value: 'Falha' } });
    await act(async () => fireEvent.click(within(dialog()).getByRole('button', { name: 'Criar' })));
    await waitFor(() => expect(view.toasts()).toEqual(['Não foi possível criar a tarefa.']));
    expect(view.store().tasks.map((task) => task.title)).toEqual(['Ler']);
  });
});

describe('the popover rules', () => {
  it.each([
    ['10:45', dec(16, 10, 45)],
    ['', null],
    ['10:', null],
    ['24:00', null],
    ['09:60', null],
    ['ab:cd', null],
  ])('a typed %j', (value, expected) => {
    expect(withTypedTime(dec(16, 9), value)).toEqual(expected);
  });

  it.each([
    [dec(16, 9), dec(16, 9, 30), true],
    [dec(16, 9), dec(16, 9), false],
    [dec(16, 9), dec(16, 8), false],
  ])('%s to %s is bookable: %s', (startDate, endDate, bookable) => {
    expect(isBookableRange({ startDate, endDate })).toBe(bookable);
  });
});
