import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CalendarEvent } from './calendarEvent';
import { EventContextMenu, type EventContextMenuProps } from './EventContextMenu';
import { ToastProvider } from '../../shell/toast';

const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);
const task: CalendarEvent = {
  id: 'a',
  title: 'Relatório',
  start: dec(16, 9),
  end: dec(16, 10),
  type: '',
  status: 'ToDo',
  taskType: 'standard',
};

function actions() {
  return {
    onClose: vi.fn(),
    onRemoveEvent: vi.fn(),
    onRemoveEventAndTask: vi.fn(),
    onMarkAsCompleted: vi.fn(),
    onStartTask: vi.fn(),
    onUpdateTitle: vi.fn<(event: CalendarEvent, title: string) => Promise<void>>(async () => undefined),
    onReschedule: vi.fn<(event: CalendarEvent, date: Date) => Promise<void>>(async () => undefined),
    onUpdateTime: vi.fn(),
  };
}

function open(event: CalendarEvent, props: Partial<EventContextMenuProps> = {}) {
  const handlers = actions();
  const view = render(
    <ToastProvider>
      <EventContextMenu isOpen event={event} position={{ x: 100, y: 100 }} {...handlers} {...props} />
    </ToastProvider>,
  );
  return { ...view, handlers, menu: () => screen.getByRole('menu') };
}

const buttons = () =>
  within(screen.getByRole('menu'))
    .queryAllByRole('button')
    .map((button) => button.getAttribute('aria-label'));

// Each test draws the whole grid or store; a busy machine needs more than the default time.
vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => vi.useFakeTimers({ now: dec(16, 7), toFake: ['Date'] }));
afterEach(() => vi.useRealTimers());

describe('EventContextMenu', () => {
  it.each([
    ['a task', task, ['Iniciar tarefa', 'Marcar como concluído', 'Reagendar', 'Excluir'], true],
    ['a completed task', { ...task, status: 'Completed' as const }, ['Excluir'], false],
    ['a cancelled event', { ...task, taskType: undefined, isCanceled: true }, ['Excluir'], false],
    ['a free-standing event', { ...task, taskType: undefined }, ['Reagendar', 'Excluir'], false],
    ['a Google event', { ...task, taskType: undefined, isGoogleEvent: true }, [], false],
  ])('offers %s its actions', (_name, event, offered, editable) => {
    open(event);
    expect(buttons()).toEqual(offered);
    expect(screen.getByTestId('event-menu-title').getAttribute('title')).toBe(
      editable ? 'Clique para renomear' : null,
    );
  });

  it('shows a cancelled title struck through after "X "', () => {
    open({ ...task, taskType: undefined, isCanceled: true, type: 'Reunião' });
    expect(screen.getByTestId('event-menu-title')).toHaveTextContent('X Relatório');
    expect(screen.getByText('Reunião')).toBeInTheDocument();
  });

  it('names the category line "Tarefa agendada" or "Evento" when it is empty', () => {
    const { unmount } = open({ ...task, status: 'Completed' });
    expect(screen.getByText('Tarefa agendada')).toBeInTheDocument();
    unmount();
    open({ ...task, taskType: undefined });
    expect(screen.getByText('Evento')).toBeInTheDocument();
  });

  it('keeps the actions of a block waiting for its id inactive', () => {
    open({ ...task, id: 'temp-1' });
    for (const button of within(screen.getByRole('menu')).getAllByRole('button'))
      expect(button).toBeDisabled();
    expect(screen.getByTestId('event-menu-title').getAttribute('title')).toBeNull();
  });

  it('shows a pending title, and the stored one again when the rename fails', async () => {
    const { handlers } = open(task);
    let fail!: (error: Error) => void;
    handlers.onUpdateTitle.mockReturnValueOnce(new Promise((_resolve, reject) => (fail = reject)));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fireEvent.click(screen.getByTestId('event-menu-title'));
    const field = screen.getByLabelText('Título');
    fireEvent.change(field, { target: { value: '  Relatório final ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(handlers.onUpdateTitle).toHaveBeenCalledWith(task, 'Relatório final');
    expect(screen.getByTestId('event-menu-title')).toHaveTextContent('Relatório final');
    await act(async () => fail(new Error('offline')));
    expect(console.error).toHaveBeenCalledWith('Error renaming event:', expect.any(Error));
    expect(screen.getByTestId('event-menu-title')).toHaveTextContent(/^Relatório$/);
    expect(handlers.onClose).not.toHaveBeenCalled();
  });

  it.each([
    ['start', 'Clique para mudar o início', '09:30', [dec(16, 9, 30), dec(16, 10, 30)]],
    ['start', 'Clique para mudar o início', '9:30', null],
    ['end', 'Clique para mudar o fim', '08:00', null],
    ['end', 'Clique para mudar o fim', '24:00', null],
    ['end', 'Clique para mudar o fim', '11:00', [dec(16, 9), dec(16, 11)]],
  ])('a new %s typed as %j', (_edge, tooltip, text, expected) => {
    const { handlers } = open(task);
    fireEvent.click(screen.getByTitle(tooltip));
    const field = screen.getByRole('textbox');
    fireEvent.change(field, { target: { value: text } });
    fireEvent.keyDown(field, { key: 'Enter' });
    if (expected) expect(handlers.onUpdateTime).toHaveBeenCalledWith(task, ...expected);
    else expect(handlers.onUpdateTime).not.toHaveBeenCalled();
    expect(handlers.onClose).not.toHaveBeenCalled();
  });

  it('closes after a reschedule only once it has finished', async () => {
    const { handlers } = open(task);
    let finish!: () => void;
    handlers.onReschedule.mockReturnValueOnce(new Promise<void>((resolve) => (finish = resolve)));
    fireEvent.click(screen.getByLabelText('Reagendar'));
    expect(screen.getByText('Reagendar para')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Amanhã, 17 de dez.'));
    expect(handlers.onReschedule).toHaveBeenCalledWith(task, dec(17));
    expect(screen.queryByText('Reagendar para')).toBeNull();
    expect(handlers.onClose).not.toHaveBeenCalled();
    await act(async () => finish());
    expect(handlers.onClose).toHaveBeenCalledTimes(1);
  });

  it('reschedules to a typed date, the "Ok" button waiting for one', async () => {
    const { handlers } = open(task);
    fireEvent.click(screen.getByLabelText('Reagendar'));
    fireEvent.click(screen.getByText('Outra data…'));
    expect(screen.getByRole('button', { name: 'Ok' })).toBeDisabled();
    fireEvent.change(screen.getByLabelText('Outra data'), { target: { value: '25/12/2026' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ok' })));
    expect(handlers.onReschedule).toHaveBeenCalledWith(task, dec(25));
    expect(handlers.onClose).toHaveBeenCalled();
  });

  it('offers both deletions for a task and deletes any other event at once', () => {
    const { handlers, unmount } = open(task);
    fireEvent.click(screen.getByLabelText('Excluir'));
    fireEvent.click(screen.getByText('Excluir tarefa e agendamento'));
    expect(handlers.onRemoveEventAndTask).toHaveBeenCalledWith(task);
    expect(handlers.onClose).toHaveBeenCalled();
    unmount();
    const other = open({ ...task, taskType: undefined });
    fireEvent.click(screen.getByLabelText('Excluir'));
    expect(other.handlers.onRemoveEvent).toHaveBeenCalled();
  });

  it('closes on a click beside it, not inside it', () => {
    const { handlers, menu } = open(task);
    fireEvent.click(menu());
    expect(handlers.onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId('event-menu-layer'));
    expect(handlers.onClose).toHaveBeenCalled();
  });
});
