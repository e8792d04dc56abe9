import MockAdapter from 'axios-mock-adapter';
import { inspect } from 'node:util';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient, setAccessToken } from '../account/apiClient';
import { GoogleCalendarsPanel } from './GoogleCalendarsPanel';

const calendars = [
  { id: 'pessoal', name: 'Pessoal', description: 'Agenda pessoal', primary: true, isSelected: true },
  { id: 'trabalho', name: 'Trabalho', primary: false, isSelected: false },
  { id: 'feriados', name: 'Feriados', primary: false, isSelected: true },
];

let backend: MockAdapter;
const errors = () => vi.mocked(console.error);

beforeEach(() => {
  backend = new MockAdapter(apiClient);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  backend.restore();
  vi.restoreAllMocks();
});

function renderPanel(isConnected = true) {
  const props = { onConnect: vi.fn(), onDisconnect: vi.fn(), onClose: vi.fn(), onSettingsChange: vi.fn() };
  const view = render(<GoogleCalendarsPanel isConnected={isConnected} {...props} />);
  return {
    ...props,
    rerender: (connected: boolean) =>
      view.rerender(<GoogleCalendarsPanel isConnected={connected} {...props} />),
  };
}

const box = (name: string) => screen.getByRole('checkbox', { name: new RegExp(name) });
const save = () => screen.getByRole('button', { name: 'Salvar' });
const sentIds = () => JSON.parse(backend.history.put[0]!.data as string).calendarIds as string[];

describe('the Google calendars panel', () => {
  it('offers the connection while not connected, and loads the list once connected', async () => {
    backend.onGet('/schedules/google/calendars').reply(200, calendars);
    const panel = renderPanel(false);
    expect(
      screen.getByText('Conecte sua conta do Google para ver seus eventos no calendário.'),
    ).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Conectar Google Agenda' }));
    expect(panel.onConnect).toHaveBeenCalledTimes(1);
    expect(backend.history.get).toHaveLength(0);

    panel.rerender(true);
    expect(screen.getByText('Gerenciar agendas')).toBeInTheDocument();
    // The heading shows at once; the list comes with the backend's answer.
    expect(await screen.findByRole('checkbox', { name: /Pessoal/ })).toBeChecked();
    expect(box('Trabalho')).not.toBeChecked();
    expect(screen.getByText('Principal')).toBeInTheDocument();
    expect(screen.getByText('2 de 3 selecionadas')).toBeInTheDocument();
    expect(save()).toBeDisabled();
  });

  it('enables "Salvar" only while the choice differs, and saves in the order of ticking', async () => {
    backend.onGet('/schedules/google/calendars').reply(200, calendars);
    backend.onPut('/schedules/google/calendars').reply(204);
    const panel = renderPanel();
    await screen.findByText('Pessoal');
    fireEvent.click(box('Trabalho'));
    expect(save()).toBeEnabled();
    fireEvent.click(box('Trabalho'));
    expect(save()).toBeDisabled();

    fireEvent.click(box('Feriados'));
    fireEvent.click(box('Trabalho'));
    fireEvent.click(save());
    await waitFor(() => expect(panel.onClose).toHaveBeenCalledTimes(1));
    expect(sentIds()).toEqual(['pessoal', 'trabalho']);
    expect(panel.onSettingsChange).toHaveBeenCalledTimes(1);
    expect(panel.onSettingsChange.mock.invocationCallOrder[0]).toBeLessThan(
      panel.onClose.mock.invocationCallOrder[0]!,
    );
  });

  it('"Limpar seleção" sends an empty list, with the notice that all will show', async () => {
    backend.onGet('/schedules/google/calendars').reply(200, calendars);
    backend.onPut('/schedules/google/calendars').reply(204);
    renderPanel();
    await screen.findByText('Pessoal');
    fireEvent.click(screen.getByRole('button', { name: 'Limpar seleção' }));
    expect(screen.getByText('Se nenhuma estiver selecionada, todas serão exibidas.')).toBeInTheDocument();
    expect(screen.getByText('0 de 3 selecionadas')).toBeInTheDocument();
    fireEvent.click(save());
    await waitFor(() => expect(backend.history.put).toHaveLength(1));
    expect(sentIds()).toEqual([]);
  });

  it('keeps the ticks and the panel when saving fails', async () => {
    backend.onGet('/schedules/google/calendars').reply(200, calendars);
    backend.onPut('/schedules/google/calendars').reply(500);
    const panel = renderPanel();
    await screen.findByText('Pessoal');
    fireEvent.click(box('Trabalho'));
    fireEvent.click(save());
    expect(await screen.findByText('Erro ao salvar seleção. Tente novamente.')).toBeInTheDocument();
    expect(box('Trabalho')).toBeChecked();
    expect(save()).toBeEnabled();
    expect(panel.onClose).not.toHaveBeenCalled();
    expect(errors()).toHaveBeenCalledWith('Error saving calendar selection:', expect.anything());
  });

  it.each([
    ['a failed request', (mock: MockAdapter) => mock.onGet('/schedules/google/calendars').reply(500)],
    [
      'records of another shape',
      (mock: MockAdapter) => mock.onGet('/schedules/google/calendars').reply(200, [{ id: 7 }]),
    ],
    [
      'no list at all',
      (mock: MockAdapter) => mock.onGet('/schedules/google/calendars').reply(200, { calendars: [] }),
    ],
  ])('tells of %s without crashing', async (_, script) => {
    script(backend);
    renderPanel();
    expect(await screen.findByText('Erro ao buscar agendas. Tente novamente.')).toBeInTheDocument();
    expect(screen.getByText('Nenhuma agenda encontrada.')).toBeInTheDocument();
    expect(errors()).toHaveBeenCalledWith('Error fetching calendars:', expect.anything());
  });

  it.each([
    [[{ ...calendars[0]!, isSelected: true }], '1 de 1 selecionada'],
    [[{ ...calendars[0]!, isSelected: false }], '0 de 1 selecionada'],
  ])('counts a single calendar without the plural', async (listed, text) => {
    backend.onGet('/schedules/google/calendars').reply(200, listed);
    renderPanel();
    expect(await screen.findByText(text)).toBeInTheDocument();
  });

  it.each([
    ['listing', () => backend.onGet('/schedules/google/calendars').reply(500, {}), async () => {}],
    [
      'saving',
      () => {
        backend.onGet('/schedules/google/calendars').reply(200, calendars);
        backend.onPut('/schedules/google/calendars').reply(500, {});
      },
      async () => {
        await screen.findByRole('checkbox', { name: /Pessoal/ });
        fireEvent.click(screen.getByRole('button', { name: 'Limpar seleção' }));
        fireEvent.click(save());
      },
    ],
  ])('a failure of %s logs its summary, never the token', async (_, answer, act) => {
    setAccessToken('access-SECRET-token');
    answer();
    renderPanel();
    await act();
    await waitFor(() => expect(errors()).toHaveBeenCalled());
    const text = inspect(errors().mock.calls, { depth: Infinity, showHidden: true });
    expect(text).toContain('/schedules/google/calendars');
    expect(text).not.toContain('access-SECRET-token');
    setAccessToken(null);
  });
});
