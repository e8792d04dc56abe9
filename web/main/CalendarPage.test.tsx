import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { makeSchedule, makeTask, testUserId, testUuid } from '../planning/testing/records';
import {
  GOOGLE_POLL_INTERVAL_MS,
  GOOGLE_POLL_MAX_ATTEMPTS,
  REAUTH_MESSAGE,
} from '../planning/data/GoogleCalendarProvider';
import { renderPlanning, type PlanningView } from '../planning/testing/renderPlanning';
import { CalendarPage, SIGN_OUT_FAILED_TEXT } from './CalendarPage';
import {
  GOOGLE_CONNECT_FAILED_TEXT,
  GOOGLE_DISCONNECT_FAILED_TEXT,
  GOOGLE_TIMED_OUT_TEXT,
  GOOGLE_WAITING_TEXT,
} from './googleNotices';
import { SUPPORT_CHAT_URL, SUPPORT_EMAIL } from './supportContact';

const writeText = vi.fn<(text: string) => Promise<void>>();
const scrollIntoView = vi.fn();
/** How the now line was scrolled into view, in order. */
const nowLineScrolls = () =>
  scrollIntoView.mock.calls.filter((_, index) =>
    (scrollIntoView.mock.contexts[index] as Element).hasAttribute('data-current-time-line'),
  );

const introSeenKey = `intro_carousel_seen_v1:${testUserId}`;

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(introSeenKey, 'true');
  writeText.mockReset().mockResolvedValue(undefined);
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
  vi.spyOn(console, 'log').mockImplementation(() => {});
  scrollIntoView.mockReset();
  // jsdom lays nothing out; the screen scrolls the now line into the middle of the view.
  Element.prototype.scrollIntoView = scrollIntoView;
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const button = (name: string) => screen.getByRole('button', { name });
const title = () => screen.getByRole('heading', { level: 1 }).textContent;

async function openMenu() {
  fireEvent.click(button('Menu'));
  return screen.getByRole('menu');
}

describe('the header', () => {
  it('moves by the day count of the mode and brings back today', async () => {
    const view = await renderPlanning(<CalendarPage />);
    const today = new Date();
    expect(title()).toBe(
      today.toLocaleDateString('pt-BR', { weekday: 'long', day: 'numeric', month: 'long' }),
    );
    expect(screen.queryByRole('button', { name: 'Hoje' })).toBeNull();

    fireEvent.click(button('Próximo dia'));
    const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1);
    expect(title()).toBe(
      tomorrow.toLocaleDateString('pt-BR', { weekday: 'long', day: 'numeric', month: 'long' }),
    );
    fireEvent.click(button('Hoje'));
    expect(screen.queryByRole('button', { name: 'Hoje' })).toBeNull();
    view.unmount();
  });

  it('keeps a day count per mode and stores each choice', async () => {
    await renderPlanning(<CalendarPage />);
    fireEvent.click(button('1 dia'));
    expect(
      within(screen.getByRole('menu'))
        .getAllByRole('menuitemradio')
        .map((item) => item.textContent),
    ).toEqual(['1 dia', '3 dias']);
    fireEvent.click(screen.getByRole('menuitemradio', { name: '3 dias' }));
    expect(localStorage.getItem('day_list_count')).toBe('3');

    fireEvent.click(screen.getByTitle('Visualização em calendário'));
    expect(screen.getByTitle('Visualização em calendário')).toHaveAttribute('aria-pressed', 'true');
    expect(localStorage.getItem('calendar_view_mode')).toBe('grid');
    expect(button('7 dias')).toBeInTheDocument();
    expect(button('Próxima semana')).toBeInTheDocument();
    fireEvent.click(button('7 dias'));
    expect(screen.getAllByRole('menuitemradio')).toHaveLength(4);
    fireEvent.click(screen.getByRole('menuitemradio', { name: '5 dias' }));

    fireEvent.click(screen.getByTitle('Visualização em lista'));
    expect(button('3 dias')).toBeInTheDocument();
    expect(localStorage.getItem('grid_day_count')).toBe('5');
    expect(localStorage.getItem('day_list_count')).toBe('3');
  });

  it('opens on the day the onboarding left, once', async () => {
    localStorage.setItem('onboarding_focus_date', '2030-03-04T12:00:00');
    await renderPlanning(<CalendarPage />);
    expect(title()).toBe('segunda-feira, 4 de março');
    await waitFor(() => expect(localStorage.getItem('onboarding_focus_date')).toBeNull());
  });

  it('shows the offline badge when the tasks cannot be loaded', async () => {
    const view = await renderPlanning(<CalendarPage />);
    expect(screen.queryByText('Sem conexão com o servidor')).toBeNull();
    view.backend.mock.onGet('/tasks/schedules').networkError();
    await act(() => view.store().refetchTasks());
    expect(screen.getByText('Sem conexão com o servidor')).toBeInTheDocument();
  });
});

describe('the first mount', () => {
  it.each([
    ['without a Google link', undefined],
    ['with a Google link', []],
  ])('sends each of its GETs once, %s', async (_case, googleEvents) => {
    const view = await renderPlanning(<CalendarPage />, { googleEvents });
    // The events of the linked calendar are asked for once the link is known; let them go out.
    await act(() => new Promise((settle) => setTimeout(settle, 50)));
    const counts = new Map<string, number>();
    for (const { method, url } of view.backend.requests) {
      if (method !== 'GET') continue;
      const path = url.split('?')[0] ?? url;
      counts.set(path, (counts.get(path) ?? 0) + 1);
    }
    expect(Object.fromEntries(counts)).toEqual({
      [`/user/${testUserId}`]: 1,
      '/tasks/schedules': 1,
      '/schedules': 1,
      '/categories': 1,
      '/schedules/google/status': 1,
      '/agent/conversations': 1,
      ...(googleEvents ? { '/schedules/google': 1 } : {}),
    });
  });
});

describe('support', () => {
  async function openSupport() {
    const view = await renderPlanning(<CalendarPage />);
    await openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Suporte' }));
    return view;
  }

  it('opens the e-mail and the chat through the shell, keeping the menu open', async () => {
    const view = await openSupport();
    view.shell.answer('open_url', null);
    fireEvent.click(screen.getByTitle('Abrir no app de e-mail'));
    fireEvent.click(screen.getByTitle('Falar com o suporte no WhatsApp'));
    await waitFor(() => expect(view.shell.callsOf('open_url')).toHaveLength(2));
    expect(view.shell.callsOf('open_url').map((call) => call.args.url)).toEqual([
      `mailto:${SUPPORT_EMAIL}`,
      SUPPORT_CHAT_URL,
    ]);
    expect(screen.getByRole('menu')).toBeInTheDocument();
  });

  it.each([
    ['Abrir no app de e-mail', 'Erro ao abrir o e-mail de suporte:'],
    ['Falar com o suporte no WhatsApp', 'Erro ao abrir o suporte no WhatsApp:'],
    ['Copiar e-mail', 'Erro ao copiar o e-mail de suporte:'],
  ])('only logs a failure of "%s"', async (control, text) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const view = await openSupport();
    view.shell.fail('open_url', 'Failed to open URL: no handler');
    writeText.mockRejectedValue(new Error('denied'));
    fireEvent.click(screen.getByTitle(control));
    await waitFor(() => expect(errors).toHaveBeenCalledWith(text, expect.anything()));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByTitle('Copiar e-mail')).toHaveTextContent('Copiar');
  });

  it('"Copiar" pressed twice returns two seconds after the first press', async () => {
    await openSupport();
    vi.useFakeTimers();
    await act(async () => fireEvent.click(screen.getByTitle('Copiar e-mail')));
    expect(writeText).toHaveBeenCalledWith(SUPPORT_EMAIL);
    expect(screen.getByTitle('Copiar e-mail')).toHaveTextContent('Copiado');
    await act(async () => vi.advanceTimersByTime(1_500));
    await act(async () => fireEvent.click(screen.getByTitle('Copiar e-mail')));
    await act(async () => vi.advanceTimersByTime(499));
    expect(screen.getByTitle('Copiar e-mail')).toHaveTextContent('Copiado');
    await act(async () => vi.advanceTimersByTime(1));
    expect(screen.getByTitle('Copiar e-mail')).toHaveTextContent('Copiar');
  });
});

describe('the menu', () => {
  it('closes on a press beside it, and signs out from "Sair"', async () => {
    const view = await renderPlanning(<CalendarPage />);
    await openMenu();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu')).toBeNull();

    view.shell.answer('clear_auth_data', null);
    await openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Sair' }));
    expect(screen.queryByRole('menu')).toBeNull();
    await waitFor(() => expect(view.shell.callsOf('clear_auth_data')).toHaveLength(1));
  });

  it('names the Google item by the connection', async () => {
    await renderPlanning(<CalendarPage />);
    await openMenu();
    expect(screen.getByRole('menuitem', { name: 'Conectar Google' })).toHaveAttribute(
      'title',
      'Conectar Google Agenda',
    );
  });
});

describe('the presentation', () => {
  it('opens by itself once, and again from the menu at its first slide', async () => {
    localStorage.removeItem(introSeenKey);
    const view = await renderPlanning(<CalendarPage />);
    // The presentation's module loads on first use.
    fireEvent.click(await screen.findByRole('button', { name: 'Próximo' }, { timeout: 10_000 }));
    fireEvent.click(button('Entendi'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(localStorage.getItem(introSeenKey)).toBe('true');

    await openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Rever apresentação' }));
    expect(await screen.findByRole('button', { name: 'Pular' }, { timeout: 10_000 })).toBeInTheDocument();
    view.unmount();
  });

  it('stays closed when storage cannot be read', async () => {
    localStorage.removeItem(introSeenKey);
    const getItem = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(function (this: Storage, key: string) {
      if (key === introSeenKey) throw new Error('denied');
      return getItem.call(this, key);
    });
    // Loaded beforehand, so a wrong opening would show at once.
    await import('../intro/IntroCarousel');
    await renderPlanning(<CalendarPage />);
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('the views', () => {
  const today = new Date();
  const at = (hour: number) => new Date(today.getFullYear(), today.getMonth(), today.getDate(), hour);
  const scheduled = makeTask({
    id: 'task-1',
    title: 'Revisar proposta',
    schedule: makeSchedule('sched-1', at(10), at(11)),
  });

  it('"Remover do dia" only unschedules the task, which goes back to the backlog', async () => {
    const view = await renderPlanning(<CalendarPage />, { tasks: [scheduled] });
    view.backend.mock.onDelete('/schedules/sched-1').reply(204);
    fireEvent.click(screen.getByRole('button', { name: 'Remover do dia (volta ao backlog)' }));
    await waitFor(() => expect(view.backend.changes()).toHaveLength(1));
    expect(view.backend.changes()[0]).toMatchObject({ method: 'DELETE', url: '/schedules/sched-1' });
    expect(view.store().tasks).toEqual([expect.objectContaining({ id: 'task-1', schedule: null })]);
    expect(screen.queryByRole('button', { name: 'Remover do dia (volta ao backlog)' })).toBeNull();
  });

  it('puts the schedule back with a toast when unscheduling fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const view = await renderPlanning(<CalendarPage />, { tasks: [scheduled] });
    view.backend.mock.onDelete('/schedules/sched-1').reply(500);
    fireEvent.click(screen.getByRole('button', { name: 'Remover do dia (volta ao backlog)' }));
    await waitFor(() => expect(view.toasts()).toEqual(['Não foi possível remover o agendamento.']));
    expect(view.store().tasks[0]?.schedule?.id).toBe('sched-1');
  });

  it('draws the same event in the list and in the grid, whose now line comes into view at once', async () => {
    await renderPlanning(<CalendarPage />, { tasks: [scheduled] });
    expect(screen.getAllByText('Revisar proposta').length).toBeGreaterThan(0);
    fireEvent.click(screen.getByTitle('Visualização em calendário'));
    expect(nowLineScrolls()).toEqual([[{ behavior: 'auto', block: 'center' }]]);
    expect(screen.getAllByText('Revisar proposta').length).toBeGreaterThan(0);
  });

  it('opens in grid mode with the now line in view, as entering the grid does', async () => {
    localStorage.setItem('calendar_view_mode', 'grid');
    await renderPlanning(<CalendarPage />, { tasks: [scheduled] });
    expect(nowLineScrolls()).toEqual([[{ behavior: 'auto', block: 'center' }]]);
    fireEvent.click(screen.getByTitle('Visualização em lista'));
    fireEvent.click(screen.getByTitle('Visualização em calendário'));
    expect(nowLineScrolls()).toHaveLength(2);
  });

  it('takes the grid down while the day list shows, and draws its blocks again', async () => {
    localStorage.setItem('calendar_view_mode', 'grid');
    await renderPlanning(<CalendarPage />, { tasks: [scheduled] });
    const gridBlocks = () =>
      [...document.querySelectorAll('[data-day-count] [data-event-id]')].map((block) =>
        block.getAttribute('data-event-id'),
      );
    const drawn = gridBlocks();
    expect(drawn).toHaveLength(1);

    fireEvent.click(screen.getByTitle('Visualização em lista'));
    expect(screen.getByTestId('day-list')).toBeVisible();
    expect(document.querySelector('[data-day-count]')).toBeNull();

    fireEvent.click(screen.getByTitle('Visualização em calendário'));
    expect(screen.queryByTestId('day-list')).toBeNull();
    expect(gridBlocks()).toEqual(drawn);
  });

  it('"Hoje" in the grid scrolls the now line smoothly 80 ms later', async () => {
    localStorage.setItem('calendar_view_mode', 'grid');
    await renderPlanning(<CalendarPage />);
    // Opening in grid mode has put the line in view once already.
    scrollIntoView.mockClear();
    fireEvent.click(button('Próxima semana'));
    vi.useFakeTimers();
    fireEvent.click(button('Hoje'));
    act(() => vi.advanceTimersByTime(79));
    expect(nowLineScrolls()).toEqual([]);
    act(() => vi.advanceTimersByTime(1));
    expect(nowLineScrolls()).toEqual([[{ behavior: 'smooth', block: 'center' }]]);
  });
});

describe('the Google link says where it stands', () => {
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
  const openPanel = async (item: string) => {
    await openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: item }));
  };
  const pollFor = async (ms: number) => {
    await act(() => vi.advanceTimersByTimeAsync(ms));
  };

  it('shows the wait for the browser; after it ends it says so, and a consent given later still connects', async () => {
    const view = await renderPlanning(<CalendarPage />);
    view.shell.answer('open_url', null);
    let connected = false;
    view.backend.mock.onGet('/schedules/google/connect').reply(200, { authUrl: 'https://consent.example/x' });
    view.backend.mock.onGet('/schedules/google/status').reply(() => [200, { isConnected: connected }]);
    view.backend.mock.onGet('/schedules/google/calendars').reply(200, []);
    await openPanel('Conectar Google');
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    fireEvent.click(button('Conectar Google Agenda'));
    expect(await screen.findByText(GOOGLE_WAITING_TEXT)).toBeInTheDocument();
    expect(button('Conectar Google Agenda')).toBeDisabled();

    await pollFor(GOOGLE_POLL_INTERVAL_MS * GOOGLE_POLL_MAX_ATTEMPTS);
    expect(await screen.findByText(GOOGLE_TIMED_OUT_TEXT)).toBeInTheDocument();
    expect(screen.queryByText(GOOGLE_WAITING_TEXT)).toBeNull();
    expect(button('Conectar Google Agenda')).toBeEnabled();

    connected = true;
    fireEvent.click(button('Verificar de novo'));
    expect(screen.getByText(GOOGLE_WAITING_TEXT)).toBeInTheDocument();
    await pollFor(GOOGLE_POLL_INTERVAL_MS);
    expect(await screen.findByText('Gerenciar agendas')).toBeInTheDocument();
    expect(view.shell.callsOf('open_url')).toHaveLength(1);
  });

  it('a wait that ends while the panel is closed is told in a toast', async () => {
    const view = await renderPlanning(<CalendarPage />);
    view.shell.answer('open_url', null);
    view.backend.mock.onGet('/schedules/google/connect').reply(200, { authUrl: 'https://consent.example/x' });
    view.backend.mock.onGet('/schedules/google/status').reply(200, { isConnected: false });
    await openPanel('Conectar Google');
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    fireEvent.click(button('Conectar Google Agenda'));
    await screen.findByText(GOOGLE_WAITING_TEXT);
    fireEvent.click(button('Fechar'));
    await pollFor(GOOGLE_POLL_INTERVAL_MS * GOOGLE_POLL_MAX_ATTEMPTS);
    await waitFor(() => expect(view.toasts()).toEqual([GOOGLE_TIMED_OUT_TEXT]));
  });

  it.each([
    [
      'no consent address',
      (view: PlanningView) => view.backend.mock.onGet('/schedules/google/connect').reply(500, {}),
    ],
    [
      'no browser to hand it to',
      (view: PlanningView) => {
        view.backend.mock
          .onGet('/schedules/google/connect')
          .reply(200, { authUrl: 'https://consent.example/x' });
        view.shell.fail('open_url', 'no handler');
      },
    ],
  ])('a connection with %s says so, and can be tried again', async (_, fail) => {
    const view = await renderPlanning(<CalendarPage />);
    fail(view);
    await openPanel('Conectar Google');
    fireEvent.click(button('Conectar Google Agenda'));
    expect(await screen.findByText(GOOGLE_CONNECT_FAILED_TEXT)).toBeInTheDocument();
    expect(button('Conectar Google Agenda')).toBeEnabled();
  });

  it('a failed "Desconectar" keeps the panel open and says so', async () => {
    const view = await renderPlanning(<CalendarPage />, { googleEvents: [] });
    view.backend.mock.onGet('/schedules/google/calendars').reply(200, []);
    view.backend.mock.onDelete('/schedules/google/disconnect').reply(500, {});
    await openPanel('Agendas do Google');
    fireEvent.click(await screen.findByRole('button', { name: 'Desconectar' }));
    expect(await screen.findByText(GOOGLE_DISCONNECT_FAILED_TEXT)).toBeInTheDocument();
    expect(screen.getByText('Gerenciar agendas')).toBeInTheDocument();
  });

  it('an expired authorisation is told at once, and in the panel', async () => {
    const view = await renderPlanning(<CalendarPage />, { googleEvents: [] });
    view.backend.mock
      .onGet(/^\/schedules\/google\?/)
      .reply(403, { message: 'expirou', code: 'GOOGLE_REAUTH_REQUIRED' });
    // The next week's events are asked for in the grid.
    fireEvent.click(button('Calendário'));
    fireEvent.click(screen.getByTitle('Próxima semana'));
    await waitFor(() => expect(view.toasts()).toEqual([REAUTH_MESSAGE]));
    await openPanel('Conectar Google');
    expect(screen.getAllByText(REAUTH_MESSAGE).length).toBeGreaterThan(0);
    expect(screen.getByRole('button', { name: 'Conectar Google Agenda' })).toBeEnabled();
  });

  it('a sign-out whose session cannot be cleared says so', async () => {
    const view = await renderPlanning(<CalendarPage />);
    view.shell.fail('clear_auth_data', 'Failed to clear auth data');
    await openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Sair' }));
    await waitFor(() => expect(view.toasts()).toEqual([SIGN_OUT_FAILED_TEXT]));
  });
});

// A task scheduled from the list shows its block at once, but its schedule id is temporary until
// the backend answers: only what needs the task's id alone can be done with it meanwhile.
describe('a block whose schedule is still being saved', () => {
  const backlog = makeTask({ id: testUuid(40), title: 'Ligar para o banco', estimate: 30 });

  async function halfSaved() {
    vi.useFakeTimers({ now: new Date(2026, 11, 16, 10), toFake: ['Date'] });
    localStorage.setItem('calendar_view_mode', 'grid');
    const view = await renderPlanning(<CalendarPage />, { tasks: [backlog] });
    view.backend.mock.onPost('/schedules').reply(() => new Promise(() => {}));
    view.backend.mock.onPatch(`/tasks/${backlog.id}`).reply(200, { ...backlog, status: 'Completed' });
    const row = screen.getByText('Ligar para o banco').closest<HTMLElement>('[data-testid="task-row"]')!;
    fireEvent.click(within(row).getByRole('button', { name: 'Agendar no calendário' }));
    fireEvent.click(screen.getByRole('button', { name: /^Amanhã/ }));
    const block = await waitFor(() => {
      const found = document.querySelector<HTMLElement>(`[data-event-id="${backlog.id}"]`);
      if (!found) throw new Error('no block yet');
      return found;
    });
    expect(view.store().tasks[0]?.schedule?.id).toMatch(/^temp-/);
    return { view, block };
  }
  const sentWithTemporaryIds = (view: Awaited<ReturnType<typeof renderPlanning>>) =>
    view.backend.changes().filter((request) => request.url.includes('temp-'));

  it.each([
    [
      'the menu’s completion',
      (block: HTMLElement) => {
        fireEvent.click(block, { clientX: 200, clientY: 200 });
        fireEvent.click(screen.getByRole('button', { name: 'Marcar como concluído' }));
      },
    ],
    [
      'the block’s completion button',
      (block: HTMLElement) =>
        fireEvent.click(within(block).getByRole('button', { name: 'Marcar como concluída' })),
    ],
  ])('completes the task through %s, which needs only its id', async (_, complete) => {
    const { view, block } = await halfSaved();
    complete(block);
    await waitFor(() =>
      expect(view.backend.changes().filter((request) => request.method === 'PATCH')).toEqual([
        { method: 'PATCH', url: `/tasks/${backlog.id}`, body: { status: 'Completed' } },
      ]),
    );
    expect(view.store().tasks[0]?.status).toBe('Completed');
    expect(sentWithTemporaryIds(view)).toEqual([]);
  });

  it('shows what needs the schedule’s id inactive and does not start a move', async () => {
    const { view, block } = await halfSaved();
    fireEvent.click(block, { clientX: 200, clientY: 200 });
    const menu = screen.getByRole('menu', { name: 'Ações do evento' });
    expect(within(menu).getByRole('button', { name: 'Reagendar' })).toBeDisabled();
    expect(within(menu).getByRole('button', { name: 'Excluir' })).toBeDisabled();
    expect(within(menu).getByRole('button', { name: 'Marcar como concluído' })).toBeEnabled();
    expect(within(menu).queryByTitle('Clique para mudar o início')).toBeNull();
    expect(within(menu).getByTitle('Clique para renomear')).toBeInTheDocument();
    fireEvent.click(screen.getByTestId('event-menu-layer'));

    const top = block.style.top;
    fireEvent.mouseDown(block, { clientX: 200, clientY: 200 });
    fireEvent.mouseMove(block, { clientX: 200, clientY: 300 });
    expect(block.style.top).toBe(top);
    expect(block.style.opacity).toBe('');
    fireEvent.mouseUp(block, { clientX: 200, clientY: 300 });
    expect(view.backend.changes().map((request) => request.method)).toEqual(['POST']);
    expect(sentWithTemporaryIds(view)).toEqual([]);
  });
});

describe('Google after the link went and came back in the same week', () => {
  const today = new Date();
  const on = (days: number, hour: number) =>
    new Date(today.getFullYear(), today.getMonth(), today.getDate() + days, hour).toISOString();
  const googleEvents = [
    { id: 'g-today', title: 'Consulta no Google', startDate: on(0, 15), endDate: on(0, 16) },
    { id: 'g-next-week', title: 'Dentista no Google', startDate: on(7, 15), endDate: on(7, 16) },
  ];

  async function reconnect() {
    await openMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: 'Conectar Google' }));
    fireEvent.click(screen.getByRole('button', { name: 'Conectar Google Agenda' }));
  }

  it.each([
    ['"Desconectar"', 'list', 'Consulta no Google'],
    ['"Desconectar"', 'grid', 'Consulta no Google'],
    ['a 403 asking to reconnect', 'grid', 'Dentista no Google'],
  ] as const)('fetches the shown week again after %s in the %s', async (loss, mode, shownAfter) => {
    localStorage.setItem('calendar_view_mode', mode);
    const view = await renderPlanning(<CalendarPage />, { googleEvents });
    let refuseNext = false;
    view.backend.mock.onGet(/^\/schedules\/google\?/).reply(() => {
      if (!refuseNext) return [200, googleEvents];
      refuseNext = false;
      return [403, { code: 'GOOGLE_REAUTH_REQUIRED' }];
    });
    view.backend.mock.onGet('/schedules/google/calendars').reply(200, []);
    view.backend.mock.onGet('/schedules/google/connect').reply(200, { authUrl: 'https://consent.example/x' });
    view.backend.mock.onDelete('/schedules/google/disconnect').reply(204);
    view.shell.answer('open_url', null);
    expect(await screen.findByText('Consulta no Google')).toBeInTheDocument();

    if (loss === '"Desconectar"') {
      await openMenu();
      fireEvent.click(screen.getByRole('menuitem', { name: 'Agendas do Google' }));
      fireEvent.click(await screen.findByRole('button', { name: 'Desconectar' }));
    } else {
      refuseNext = true;
      fireEvent.click(button('Próxima semana'));
    }
    await waitFor(() => expect(view.store().googleConnected).toBe(false));
    expect(screen.queryByText(shownAfter)).toBeNull();

    await reconnect();
    // The connection poll asks every two seconds.
    expect(await screen.findByText(shownAfter, {}, { timeout: 10_000 })).toBeInTheDocument();
  });
});

describe('Escape', () => {
  const today = new Date();
  const at = (hour: number) => new Date(today.getFullYear(), today.getMonth(), today.getDate(), hour);
  const scheduled = makeTask({
    id: testUuid(60),
    title: 'Revisar proposta',
    schedule: makeSchedule(testUuid(61), at(10), at(11)),
  });
  const escape = () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
  const menuNamed = (name: string) => screen.queryByRole('menu', { name });
  const rowOf = (name: string) =>
    screen
      .getByText(name, { selector: '[data-testid="task-row"] *' })
      .closest<HTMLElement>('[data-testid="task-row"]')!;

  // Each case opens an outer thing and one inside it, and tells whether each is still open.
  it.each<[string, () => void, () => boolean, (() => void) | null, (() => boolean) | null]>([
    [
      'the block menu and its "Reagendar para"',
      () => {
        const block = document.querySelector<HTMLElement>(`[data-event-id="${scheduled.id}"]`)!;
        fireEvent.click(block, { clientX: 200, clientY: 200 });
      },
      () => menuNamed('Ações do evento') !== null,
      () => fireEvent.click(screen.getByRole('button', { name: 'Reagendar' })),
      () => screen.queryByText('Reagendar para') !== null,
    ],
    [
      'a row’s "Alterar categoria"',
      () =>
        fireEvent.click(
          within(rowOf('Ligar para o banco')).getByRole('button', { name: 'Alterar categoria' }),
        ),
      () => document.querySelector('.group-dropdown') !== null,
      null,
      null,
    ],
    [
      'the ⋮ menu',
      () => fireEvent.click(button('Menu')),
      () => screen.queryByRole('menuitem', { name: 'Sair' }) !== null,
      null,
      null,
    ],
    [
      '"Gerenciar agendas"',
      () => {
        fireEvent.click(button('Menu'));
        fireEvent.click(screen.getByRole('menuitem', { name: 'Agendas do Google' }));
      },
      () => screen.queryByText('Gerenciar agendas') !== null,
      null,
      null,
    ],
  ])('closes the innermost of %s only', async (_, openOuter, outerOpen, openInner, innerOpen) => {
    localStorage.setItem('calendar_view_mode', 'grid');
    const view = await renderPlanning(<CalendarPage />, {
      tasks: [scheduled, makeTask({ id: testUuid(62), title: 'Ligar para o banco' })],
      googleEvents: [],
    });
    view.backend.mock.onGet('/schedules/google/calendars').reply(200, []);
    openOuter();
    await waitFor(() => expect(outerOpen()).toBe(true));
    if (openInner && innerOpen) {
      openInner();
      expect(innerOpen()).toBe(true);
      escape();
      expect(innerOpen()).toBe(false);
      expect(outerOpen()).toBe(true);
    }
    escape();
    expect(outerOpen()).toBe(false);
  });

  it('closes the new-event popover’s category list, then the popover', async () => {
    localStorage.setItem('calendar_view_mode', 'grid');
    await renderPlanning(<CalendarPage />);
    const column = document.querySelector(`[data-day="${startOfToday().toDateString()}"]`) as HTMLElement;
    fireEvent.mouseDown(column, { clientX: 400, clientY: 9 * 72 + 4 });
    fireEvent.mouseUp(document.querySelector('[data-day-count]') as HTMLElement, {
      clientX: 400,
      clientY: 9 * 72 + 4,
    });
    const popover = await screen.findByRole('dialog', { name: 'Novo evento' });
    fireEvent.change(within(popover).getByLabelText('Título'), { target: { value: 'Ligar' } });
    const category = within(popover).getAllByRole('button', { expanded: false })[0]!;
    fireEvent.click(category);
    expect(category).toHaveAttribute('aria-expanded', 'true');
    escape();
    expect(category).toHaveAttribute('aria-expanded', 'false');
    expect(within(popover).getByLabelText('Título')).toHaveValue('Ligar');
    escape();
    expect(screen.queryByRole('dialog', { name: 'Novo evento' })).toBeNull();
  });
});

function startOfToday() {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate());
}
