import MockAdapter from 'axios-mock-adapter';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AuthProvider } from '../../account/AuthProvider';
import { apiClient, setAccessToken } from '../../account/apiClient';
import { sessionUser } from '../../account/testing/fixtures';
import { ACTIVE_TASK_KEY, TIMER_SECONDS_DISPLAY_KEY } from '../../shell/kit/localStore';
import { setShellForTests } from '../../shell/bridge';
import { audioService } from '../../shell/notifications/audioService';
import { notificationService } from '../../shell/notifications/notificationService';
import { createFakeShell, type FakeShell } from '../../shell/testing/fakeShell';
import { readActiveTask, writeActiveTask, type ActiveTaskData } from './activeTask';
import { TaskWindowPage } from './TaskWindowPage';
import { activeTask } from './testing/fixtures';
import type { Task } from '../data/records';
import { makeSchedule, makeTask } from '../testing/records';

const UUID = '7f1c2f4e-1b2a-4c3d-8e9f-0a1b2c3d4e5f';
const NEXT = '0b7c2f4e-1b2a-4c3d-8e9f-0a1b2c3d4e5f';
const now = new Date('2026-12-16T13:10:00.000Z');
const MIN = 60_000;
const iso = (ms: number) => new Date(ms).toISOString();

// A ResizeObserver the test drives: it reports whatever height the card is given.
const observed = vi.hoisted(() => ({ height: 300, callbacks: new Set<() => void>() }));
class StubResizeObserver {
  private readonly callback: () => void;
  constructor(callback: () => void) {
    this.callback = callback;
  }
  observe() {
    observed.callbacks.add(this.callback);
  }
  disconnect() {
    observed.callbacks.delete(this.callback);
  }
}
function cardHeightBecomes(height: number) {
  observed.height = height;
  act(() => {
    for (const callback of observed.callbacks) callback();
  });
}

let shell: FakeShell;
let backend: MockAdapter;
let order: string[];
/** The session the shell holds for this window (null: signed out). */
let session: { token: string; refresh_token: string; user: typeof sessionUser } | null;

const statusAnswer = {
  id: UUID,
  title: 'Proposta',
  group: 'Trabalho',
  status: 'Completed',
  createdAt: now.toISOString(),
  updatedAt: now.toISOString(),
};

function taskWithSchedule(id: string, start: number, fields: Partial<Task> = {}) {
  return makeTask({
    id,
    title: `Tarefa ${id.slice(0, 4)}`,
    estimate: null,
    schedule: makeSchedule(`s-${id}`, new Date(start), new Date(start + 30 * MIN)),
    ...fields,
  });
}

beforeEach(() => {
  vi.useFakeTimers({ now });
  localStorage.clear();
  order = [];
  observed.height = 300;
  observed.callbacks.clear();
  vi.stubGlobal('ResizeObserver', StubResizeObserver);
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(
    () => ({ height: observed.height, width: 260 }) as DOMRect,
  );
  shell = createFakeShell({ label: 'task-window' });
  session = null;
  shell.answer('get_auth_data', () => session);
  for (const name of ['resize_task_window', 'close_task_window']) {
    shell.answer(name, () => {
      order.push(name);
      return null;
    });
  }
  const emit = shell.emit.bind(shell);
  vi.spyOn(shell, 'emit').mockImplementation(async (event, payload) => {
    order.push(`${event} @${Date.now() - now.getTime()}`);
    return emit(event, payload);
  });
  setShellForTests(shell);
  backend = new MockAdapter(apiClient);
  setAccessToken('token-1');
  vi.spyOn(audioService, 'playTaskCompleted').mockResolvedValue(undefined);
  vi.spyOn(audioService, 'playTimerEnded').mockResolvedValue(undefined);
  vi.spyOn(notificationService, 'notify').mockResolvedValue(undefined);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(async () => {
  // Unmount, then let the bus's deferred teardown run against this test's shell.
  cleanup();
  await act(() => vi.advanceTimersByTimeAsync(100));
  backend.restore();
  setShellForTests(null);
  vi.unstubAllGlobals();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function mount(record?: ActiveTaskData | string) {
  if (typeof record === 'string') localStorage.setItem(ACTIVE_TASK_KEY, record);
  else if (record) writeActiveTask(record);
  const view = render(
    <AuthProvider>
      <TaskWindowPage />
    </AuthProvider>,
  );
  await act(() => vi.advanceTimersByTimeAsync(0));
  return view;
}

const tick = (ms = 1_000) => act(() => vi.advanceTimersByTimeAsync(ms));
const timeText = () => screen.getByTestId('timer-text').textContent;
const running = (minutesLeft: number, fields: Partial<ActiveTaskData> = {}) =>
  activeTask({ id: UUID, end_time: iso(now.getTime() + minutesLeft * MIN), total_duration: 25, ...fields });

describe('reading the record', () => {
  it('shows the empty card until a record is there, then counts down between reads', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount();
    expect(screen.getByText('sem tarefa ativa')).toBeInTheDocument();
    expect(screen.getByText('--:--')).toBeInTheDocument();

    writeActiveTask(running(10));
    await tick();
    expect(screen.getByRole('heading', { name: 'Proposta' })).toHaveAttribute('title', 'Proposta');
    expect(timeText()).toBe('09:59');
    await tick(4_000);
    expect(timeText()).toBe('09:55');
    expect(screen.getByText('restante')).toBeInTheDocument();
  });

  it('re-reads at once when the main window says the record changed', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(10));
    writeActiveTask(running(20, { title: 'Outra coisa' }));
    act(() => shell.bus.deliver('active-task-changed', {}));
    expect(screen.getByRole('heading', { name: 'Outra coisa' })).toBeInTheDocument();
    expect(timeText()).toBe('20:00');
  });

  it.each([
    ['the window gains the focus', () => window.dispatchEvent(new Event('focus'))],
    ['the page becomes visible', () => document.dispatchEvent(new Event('visibilitychange'))],
  ])('re-reads at once when %s', async (_name, happen) => {
    await mount(running(10));
    writeActiveTask(running(20, { title: 'De volta' }));
    act(happen);
    expect(screen.getByRole('heading', { name: 'De volta' })).toBeInTheDocument();
  });

  it.each([
    ['not JSON', '{oops'],
    ['not a record', JSON.stringify({ id: 1 })],
    ['negative numbers', JSON.stringify({ ...running(5), remaining_ms: -5, paused: true })],
    ['an end that is no date', JSON.stringify({ ...running(5), end_time: 'soon' })],
  ])('keeps the last view and says why for a record that is %s', async (_name, text) => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(10));
    localStorage.setItem(ACTIVE_TASK_KEY, text);
    await tick();
    expect(console.error).toHaveBeenCalledWith('Error parsing task data:', expect.anything());
    expect(timeText()).toBe('10:00');
    expect(document.body.textContent).not.toContain('NaN');
  });

  it('logs nothing for an absent record', async () => {
    await mount();
    await tick(3_000);
    expect(console.error).not.toHaveBeenCalled();
  });

  it('counts nothing down without an end and draws an empty ring without a length', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(0, { end_time: undefined, total_duration: undefined, time_remaining: 7 }));
    await tick(5_000);
    expect(timeText()).toBe('07:00');
    const ring = screen.getByTestId('timer-ring');
    expect(Number(ring.getAttribute('stroke-dashoffset'))).toBeCloseTo(
      Number(ring.getAttribute('stroke-dasharray')),
    );
  });

  it('follows a change of the display setting made in the main window', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(10));
    expect(timeText()).toBe('10:00');
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'never');
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: TIMER_SECONDS_DISPLAY_KEY }));
    });
    expect(timeText()).toBe('10 min');
  });

  it('reads the display setting again at every re-read, even when no "storage" event came', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(10));
    expect(timeText()).toBe('10:00');
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'never');
    await tick();
    expect(timeText()).toBe('10 min');
  });

  it('drops the task shown when the record goes, and gives no cue when its time would have run out', async () => {
    await mount(running(0, { end_time: iso(now.getTime() + 3_000) }));
    expect(screen.getByRole('heading', { name: 'Proposta' })).toBeInTheDocument();
    localStorage.removeItem(ACTIVE_TASK_KEY);
    await tick();
    expect(screen.queryByRole('heading', { name: 'Proposta' })).toBeNull();
    expect(screen.getByText('sem tarefa ativa')).toBeInTheDocument();
    await tick(5_000);
    expect(vi.mocked(audioService.playTimerEnded)).not.toHaveBeenCalled();
    expect(notificationService.notify).not.toHaveBeenCalled();
    expect(document.body.textContent).not.toContain('Proposta');
  });

  it('drops a signed-out user’s task at once, though this window may still read the old record', async () => {
    session = { token: 'token-1', refresh_token: 'refresh-1', user: sessionUser };
    await mount(running(0, { end_time: iso(now.getTime() + 3_000) }));
    expect(screen.getByRole('heading', { name: 'Proposta' })).toBeInTheDocument();
    session = null;
    act(() => shell.bus.deliver('auth-token-changed', {}));
    await tick(0);
    expect(screen.getByText('sem tarefa ativa')).toBeInTheDocument();
    await tick(5_000);
    expect(vi.mocked(audioService.playTimerEnded)).not.toHaveBeenCalled();
    expect(notificationService.notify).not.toHaveBeenCalled();

    // The next task started in this window is shown again.
    writeActiveTask(running(10, { id: NEXT, title: 'Outra pessoa' }));
    await tick();
    expect(screen.getByRole('heading', { name: 'Outra pessoa' })).toBeInTheDocument();
  });

  it('makes its page transparent while it is shown', async () => {
    const root = document.createElement('div');
    root.id = 'root';
    document.body.appendChild(root);
    const { unmount } = await mount();
    expect(document.body.style.background).toBe('transparent');
    expect(root.style.background).toBe('transparent');
    expect(document.querySelector('[data-task-window]')).not.toBeNull();
    unmount();
    expect(document.body.style.background).toBe('');
    root.remove();
  });
});

describe('while the window is hidden', () => {
  const hide = (hidden: boolean) => {
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue(hidden ? 'hidden' : 'visible');
    act(() => document.dispatchEvent(new Event('visibilitychange')));
  };

  it('reads nothing every second, still gives the cue at the end, and reads at once when shown', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(3));
    hide(true);
    const reads = vi.spyOn(Storage.prototype, 'getItem');
    await tick(2 * MIN);
    expect(reads.mock.calls.filter(([key]) => key === ACTIVE_TASK_KEY)).toEqual([]);
    await tick(MIN);
    expect(vi.mocked(audioService.playTimerEnded)).toHaveBeenCalledTimes(1);
    expect(notificationService.notify).toHaveBeenCalledWith({ title: 'Tempo esgotado', body: 'Proposta' });
    // Three minutes on, a record ending 23 minutes after the start has 20 left.
    writeActiveTask(running(23, { title: 'De volta' }));
    hide(false);
    expect(screen.getByRole('heading', { name: 'De volta' })).toBeInTheDocument();
    await tick(4_000);
    expect(timeText()).toBe('19:56');
  });

  it('follows a record the main window changes meanwhile, waking at its new end', async () => {
    await mount();
    hide(true);
    writeActiveTask(running(1));
    act(() => shell.bus.deliver('active-task-changed', {}));
    await tick(MIN);
    expect(vi.mocked(audioService.playTimerEnded)).toHaveBeenCalledTimes(1);
  });
});

describe('the timer-ended cue', () => {
  const cues = () => vi.mocked(audioService.playTimerEnded).mock.calls.length;

  it('comes once when the countdown reaches zero, with the notification', async () => {
    await mount(running(0, { end_time: iso(now.getTime() + 2_000) }));
    await tick(5_000);
    expect(cues()).toBe(1);
    expect(notificationService.notify).toHaveBeenCalledWith({ title: 'Tempo esgotado', body: 'Proposta' });
    expect(screen.getByText('tempo esgotado')).toBeInTheDocument();
  });

  it('does not come for a record already at zero when first read, nor for a completed one', async () => {
    await mount(running(0, { end_time: iso(now.getTime() - 1_000) }));
    await tick(3_000);
    writeActiveTask(running(0, { end_time: iso(Date.now() + 1_000), status: 'Completed' }));
    await tick(3_000);
    expect(cues()).toBe(0);
  });

  it('comes again after a restart, after an extension and for the task started again', async () => {
    await mount(running(0, { end_time: iso(now.getTime() + 1_000), total_duration: 0.05, title: '' }));
    await tick(2_000);
    expect(cues()).toBe(1);
    expect(notificationService.notify).toHaveBeenCalledWith({
      title: 'Tempo esgotado',
      body: 'Sua tarefa chegou ao fim.',
    });

    fireEvent.click(screen.getByRole('button', { name: 'Reiniciar timer' }));
    await tick(4_000);
    expect(cues()).toBe(2);

    fireEvent.click(screen.getByTitle('Acrescentar 5 minutos ao timer (não altera o agendamento)'));
    await tick(5 * MIN + 1_000);
    expect(cues()).toBe(3);

    // startTask of the same task: same id, a new start.
    writeActiveTask(
      running(0, { start_time: iso(Date.now()), end_time: iso(Date.now() + 2_000), title: 'Proposta' }),
    );
    await tick(4_000);
    expect(cues()).toBe(4);
  });
});

describe('with a storage that keeps no record', () => {
  beforeEach(() => {
    const getItem = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(function (this: Storage, key: string) {
      return key === ACTIVE_TASK_KEY ? null : getItem.call(this, key);
    });
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
  });

  it('counts the record that came with the change, and keeps its own pause', async () => {
    await mount();
    expect(screen.getByText('sem tarefa ativa')).toBeInTheDocument();
    act(() => shell.bus.deliver('active-task-changed', { record: running(10) }));
    expect(timeText()).toBe('10:00');
    await tick(5_000);
    expect(timeText()).toBe('09:55');
    fireEvent.click(screen.getByRole('button', { name: 'Pausar' }));
    await tick(5_000);
    expect(timeText()).toBe('09:55');
    expect(screen.getByText('pausado')).toBeInTheDocument();
    const sent = shell.bus.emitted.filter((entry) => entry.event === 'active-task-changed');
    expect(sent.map((entry) => entry.payload)).toEqual([
      { record: expect.objectContaining({ id: UUID, paused: true, remaining_ms: 595_000 }) },
    ]);
  });

  it('keeps the last view for a change that brings something other than a record', async () => {
    await mount();
    act(() => shell.bus.deliver('active-task-changed', { record: running(10) }));
    act(() => shell.bus.deliver('active-task-changed', { record: { id: 5 } }));
    expect(timeText()).toBe('10:00');
    expect(console.error).toHaveBeenCalledWith('Error parsing task data:', expect.anything());
  });
});

describe('the controls', () => {
  it('pauses at 04:10 and resumes from there ten minutes later, telling the other window', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(0, { end_time: iso(now.getTime() + 4 * MIN + 10_000) }));
    fireEvent.click(screen.getByRole('button', { name: 'Pausar' }));
    expect(readActiveTask()).toMatchObject({ paused: true, remaining_ms: 250_000 });
    expect(screen.getByText('pausado')).toBeInTheDocument();
    await tick(10 * MIN);
    expect(timeText()).toBe('04:10');
    fireEvent.click(screen.getByRole('button', { name: 'Retomar' }));
    await tick(1_000);
    expect(timeText()).toBe('04:09');
    expect(order.filter((entry) => entry.startsWith('active-task-changed'))).toHaveLength(2);
  });

  it('changes the stored record, not the one shown, when the main window rewrote it', async () => {
    await mount(running(10));
    writeActiveTask(running(10, { title: 'Reescrita', progress: 40 }));
    fireEvent.click(screen.getByRole('button', { name: 'Pausar' }));
    expect(readActiveTask()).toMatchObject({ title: 'Reescrita', progress: 40, paused: true });
  });

  it('restarts a paused timer at its full length, still paused', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await mount(running(0, { paused: true, remaining_ms: 30_000 }));
    fireEvent.click(screen.getByRole('button', { name: 'Reiniciar timer' }));
    await tick(5_000);
    expect(timeText()).toBe('25:00');
    expect(screen.getByRole('button', { name: 'Retomar' })).toBeInTheDocument();
  });

  it('offers the extensions only while time is up, and pausing is off then', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'last5');
    await mount(running(0, { end_time: iso(now.getTime() + 1_000) }));
    expect(screen.queryByText('15 min')).toBeNull();
    await tick(2_000);
    expect(screen.getByRole('button', { name: 'Pausar' })).toBeDisabled();
    fireEvent.click(screen.getByText('15 min'));
    expect(timeText()).toBe('15 min');
    expect(readActiveTask()).toMatchObject({ total_duration: 15, remaining_ms: 15 * MIN, paused: false });
    expect(screen.queryByText('30 min')).toBeNull();
  });

  it('shows the close button and the controls only while the pointer is over the card', async () => {
    await mount(running(10));
    const card = screen.getByRole('heading').closest('.rounded-2xl')!;
    expect(screen.getByRole('button', { name: 'Fechar' })).toHaveClass('opacity-0');
    fireEvent.pointerEnter(card);
    expect(screen.getByRole('button', { name: 'Fechar' })).toHaveClass('opacity-100');
    fireEvent.click(screen.getByRole('button', { name: 'Fechar' }));
    await tick(0);
    expect(shell.callsOf('close_task_window')).toHaveLength(1);
  });
});

describe('fitting the window to the card', () => {
  it('sends 260 by the card height on the first frame, then only changes of 2 px or more', async () => {
    await mount(running(10));
    await tick(50);
    expect(shell.callsOf('resize_task_window').map((call) => call.args)).toEqual([
      { width: 260, height: 300 },
    ]);
    cardHeightBecomes(301);
    await tick(0);
    expect(shell.callsOf('resize_task_window')).toHaveLength(1);
    cardHeightBecomes(302.4);
    await tick(0);
    expect(shell.callsOf('resize_task_window').at(-1)?.args).toEqual({ width: 260, height: 303 });
    // The one-second re-reads resize nothing on their own.
    await tick(5_000);
    expect(shell.callsOf('resize_task_window')).toHaveLength(2);
  });
});

describe('completing', () => {
  const complete = () => fireEvent.click(screen.getByRole('button', { name: 'Concluir tarefa' }));

  it('stores the status, then writes the record and sends both events no sooner than 600 ms', async () => {
    backend.onPatch(`/tasks/${UUID}`).reply(() => {
      order.push('PATCH');
      return [200, statusAnswer];
    });
    backend.onGet('/tasks/schedules').reply(200, [taskWithSchedule(NEXT, now.getTime() + 20 * MIN)]);
    await mount(running(10));
    complete();
    await tick(0);
    expect(readActiveTask()).toMatchObject({
      status: 'Completed',
      progress: 100,
      completed_at: now.toISOString(),
    });
    expect(screen.getByText('concluída')).toBeInTheDocument();
    expect(order.filter((entry) => entry.startsWith('task-'))).toEqual([]);
    await tick(600);
    expect(order.filter((entry) => entry !== 'resize_task_window')).toEqual([
      'PATCH',
      'task-completed @600',
      'task-status-changed @600',
    ]);
    expect(JSON.parse(backend.history.patch[0]?.data as string)).toEqual({ status: 'Completed' });
    expect(shell.bus.emitted.map((e) => e.payload)).toEqual([
      { taskId: UUID, taskTitle: 'Proposta', status: 'Completed', completedAt: iso(now.getTime() + 600) },
      { taskId: UUID, taskTitle: 'Proposta', status: 'Completed', changedAt: iso(now.getTime() + 600) },
    ]);
    // The next task of the day is offered.
    expect(screen.getByText('próxima')).toBeInTheDocument();
    expect(screen.getByText(`Tarefa ${NEXT.slice(0, 4)}`)).toBeInTheDocument();
    expect(screen.getByText('começa em 20 min')).toBeInTheDocument();
  });

  it('waits for a slow request and sends the events when it has stored the status', async () => {
    backend
      .onPatch(`/tasks/${UUID}`)
      .reply(() => new Promise((resolve) => setTimeout(() => resolve([200, statusAnswer]), 1_500)));
    backend.onGet('/tasks/schedules').reply(200, []);
    await mount(running(10));
    complete();
    await tick(1_000);
    expect(screen.getByRole('status', { name: 'Concluindo' })).toBeInTheDocument();
    expect(readActiveTask()?.status).toBe('ToDo');
    await tick(600);
    const sent = order.filter((entry) => entry.startsWith('task-'));
    expect(sent.map((entry) => entry.split(' @')[0])).toEqual(['task-completed', 'task-status-changed']);
    for (const entry of sent) expect(Number(entry.split(' @')[1])).toBeGreaterThanOrEqual(1_500);
  });

  it('keeps the task to do and says so on the card, without the cue, when the status cannot be stored', async () => {
    backend.onPatch(`/tasks/${UUID}`).reply(500, { message: 'boom' });
    await mount(running(10));
    complete();
    await tick(2_000);
    expect(screen.getByRole('alert')).toHaveTextContent('Não foi possível concluir a tarefa.');
    expect(audioService.playTaskCompleted).not.toHaveBeenCalled();
    expect(readActiveTask()?.status).toBe('ToDo');
    expect(shell.bus.emitted).toEqual([]);
    expect(screen.getByRole('button', { name: 'Concluir tarefa' })).toBeEnabled();
  });

  it('refuses a task the backend has not saved yet, sending nothing', async () => {
    await mount(running(10, { id: 'temp-1234' }));
    complete();
    await tick(2_000);
    expect(screen.getByRole('alert')).toHaveTextContent('Não foi possível concluir a tarefa.');
    expect(backend.history.patch).toHaveLength(0);
    expect(shell.bus.emitted).toEqual([]);
    expect(audioService.playTaskCompleted).not.toHaveBeenCalled();
  });

  it.each([
    ['a Google event', 'google-primary-1', null],
    ['an id the backend does not know as a task', UUID, 404],
  ])('completes %s on this page alone, with the cue', async (_name, id, status) => {
    if (status) backend.onPatch(`/tasks/${id}`).reply(status, {});
    backend.onGet('/tasks/schedules').reply(200, []);
    await mount(running(10, { id }));
    complete();
    await tick(600);
    expect(backend.history.patch).toHaveLength(status ? 1 : 0);
    expect(audioService.playTaskCompleted).toHaveBeenCalledTimes(1);
    expect(readActiveTask()).toMatchObject({ id, status: 'Completed' });
    expect(shell.bus.emitted.map((e) => e.event)).toEqual(['task-completed', 'task-status-changed']);
    // Nothing else today: the window hides.
    expect(shell.callsOf('close_task_window')).toHaveLength(1);
  });

  it('completes a record without an id: both events with an empty id, no search, the window stays', async () => {
    await mount(running(10, { id: '' }));
    complete();
    await tick(600);
    expect(readActiveTask()?.status).toBe('Completed');
    expect(shell.bus.emitted.map((e) => (e.payload as { taskId: string }).taskId)).toEqual(['', '']);
    expect(backend.history.get).toHaveLength(0);
    expect(shell.callsOf('close_task_window')).toHaveLength(0);
  });

  it('hides the window when the search for the next task fails', async () => {
    backend.onPatch(`/tasks/${UUID}`).reply(200, statusAnswer);
    backend.onGet('/tasks/schedules').reply(500, {});
    await mount(running(10));
    complete();
    await tick(600);
    expect(console.error).toHaveBeenCalledWith('Error finding next task:', expect.any(Error));
    expect(shell.callsOf('close_task_window')).toHaveLength(1);
  });
});

describe('the next task', () => {
  async function offered(nextStart: number) {
    backend.onPatch(`/tasks/${UUID}`).reply(200, statusAnswer);
    backend.onGet('/tasks/schedules').reply(200, [taskWithSchedule(NEXT, nextStart)]);
    await mount(running(10));
    fireEvent.click(screen.getByRole('button', { name: 'Concluir tarefa' }));
    await tick(600);
    expect(screen.getByText('próxima')).toBeInTheDocument();
  }

  it('"Esperar" hides the window and keeps the completed record', async () => {
    await offered(now.getTime() + 20 * MIN);
    fireEvent.click(screen.getByRole('button', { name: 'Esperar' }));
    await tick(0);
    expect(shell.callsOf('close_task_window')).toHaveLength(1);
    expect(readActiveTask()).toMatchObject({ id: UUID, status: 'Completed' });
  });

  it('"Iniciar" starts the next task for its full length from now', async () => {
    localStorage.setItem(TIMER_SECONDS_DISPLAY_KEY, 'always');
    await offered(now.getTime() + 20 * MIN);
    backend
      .onGet('/schedules')
      .reply(() => new Promise((resolve) => setTimeout(() => resolve([200, []]), 100)));
    fireEvent.click(screen.getByRole('button', { name: 'Iniciar' }));
    await tick(0);
    expect(screen.getByRole('button', { name: 'Iniciando…' })).toBeDisabled();
    await tick(100);
    expect(readActiveTask()).toMatchObject({
      id: NEXT,
      event_type: 'work',
      total_duration: 30,
      status: 'ToDo',
    });
    expect(screen.getByRole('heading', { name: `Tarefa ${NEXT.slice(0, 4)}` })).toBeInTheDocument();
    expect(timeText()).toBe('30:00');
    expect(shell.bus.emitted.map((e) => e.event)).not.toContain('active-task-changed');
  });

  it('says "agora" for a task starting this very instant after the completion', async () => {
    await offered(now.getTime() + 600);
    expect(screen.getByText('começa agora')).toBeInTheDocument();
  });

  it('gives way to the timer when a record of another task is read', async () => {
    await offered(now.getTime() + 20 * MIN);
    writeActiveTask(running(10, { id: 'other', title: 'Iniciada no planner' }));
    await tick();
    expect(screen.queryByText('próxima')).toBeNull();
    expect(screen.getByRole('heading', { name: 'Iniciada no planner' })).toBeInTheDocument();
  });
});
