import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ASSISTANT_CHAT_EVENT } from '../../shell/openAssistantChat';
import { FIT_DELAY_MS } from './useFitCountdowns';
import { dayListMessages } from './useDayListChanges';
import { backlogTask, renderDayList, type DayListView } from './testing/renderDayList';

// These tests render the list over the real store; give them room on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

const at = (day: number, hours: number, minutes = 0) => new Date(2026, 11, day, hours, minutes);
const today = at(16, 0);
const report = backlogTask(1, 'Relatório', { estimate: 45 });
const call = backlogTask(2, 'Ligar para a Bia', { estimate: 30 });

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

const schedulePosts = (view: DayListView) =>
  view.backend
    .changes()
    .filter((request) => request.method === 'POST' && request.url === '/schedules')
    .map((request) => request.body);

function fitButton(title: string) {
  const line = screen
    .getAllByTestId('backlog-suggestion')
    .find((element) => element.textContent?.includes(title));
  if (!line) throw new Error(`no suggestion ${title}`);
  return within(line).getByRole('button');
}

/** Renders with real timers (the store loads), then hands the clock to the test at `now`. */
async function renderEmptyDay(now: Date, seed: Parameters<typeof renderDayList>[0], focusDate = today) {
  const view = await renderDayList(seed, { focusDate });
  vi.useFakeTimers({ now });
  return view;
}

describe('the empty day', () => {
  it('invites to plan with the assistant, to add a task, and offers the first 6 backlog tasks', async () => {
    const backlog = Array.from({ length: 8 }, (_, i) => backlogTask(10 + i, `Tarefa ${i + 1}`));
    const done = backlogTask(9, 'Feita', { status: 'Completed' });
    await renderDayList({ tasks: [done, ...backlog] }, { focusDate: today });
    expect(screen.getByText('Dia em branco')).toBeInTheDocument();
    expect(screen.getAllByTestId('backlog-suggestion').map((line) => line.textContent)).toEqual(
      ['Tarefa 1', 'Tarefa 2', 'Tarefa 3', 'Tarefa 4', 'Tarefa 5', 'Tarefa 6'].map(
        (title) => `${title}Encaixar`,
      ),
    );
    const opened = vi.fn();
    window.addEventListener(ASSISTANT_CHAT_EVENT, opened);
    fireEvent.click(screen.getByRole('button', { name: 'Planejar com a Mavi' }));
    window.removeEventListener(ASSISTANT_CHAT_EVENT, opened);
    expect(opened).toHaveBeenCalledTimes(1);
  });

  it('puts a task typed by hand into the morning of the day', async () => {
    const view = await renderDayList({ tasks: [] }, { focusDate: at(20, 0) });
    fireEvent.click(screen.getByRole('button', { name: '+ Adicionar tarefa' }));
    const input = screen.getByPlaceholderText('Nome da nova tarefa...');
    fireEvent.change(input, { target: { value: 'Café' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(schedulePosts(view)[0]).toMatchObject({
      startTime: at(20, 8).toISOString(),
      endTime: at(20, 8, 30).toISOString(),
    });
  });
});

describe('"Encaixar"', () => {
  it('sends nothing when the ring is pressed within the 6 seconds', async () => {
    const view = await renderEmptyDay(at(16, 14, 7), { tasks: [report] });
    fireEvent.click(fitButton('Relatório'));
    act(() => vi.advanceTimersByTime(FIT_DELAY_MS - 1_000));
    expect(screen.getByTestId('fit-countdown-ring')).toHaveStyle({
      animation: 'encaixar-countdown 6s linear forwards',
    });
    fireEvent.click(screen.getByRole('button', { name: 'Cancelar' }));
    act(() => vi.advanceTimersByTime(FIT_DELAY_MS * 2));
    expect(view.backend.changes()).toEqual([]);
    expect(fitButton('Relatório')).toHaveTextContent('Encaixar');
  });

  it.each([
    ['today from now, on the quarter hour', today, at(16, 14, 15), at(16, 15)],
    ['another day from the window start', at(17, 0), at(17, 7), at(17, 7, 45)],
  ])('fits %s', async (_name, day, start, end) => {
    const view = await renderEmptyDay(
      at(16, 14, 7),
      { tasks: [report], profile: { startTime: '07:00', endTime: '23:00' } },
      day,
    );
    fireEvent.click(fitButton('Relatório'));
    await act(async () => vi.advanceTimersByTime(FIT_DELAY_MS));
    vi.useRealTimers();
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(1));
    expect(schedulePosts(view)[0]).toEqual({
      taskId: report.id,
      startTime: start.toISOString(),
      endTime: end.toISOString(),
    });
  });

  it('gives two tasks fitted one after the other consecutive slots, then shows the day', async () => {
    const view = await renderEmptyDay(at(16, 9, 50), {
      tasks: [report, call],
      profile: { startTime: null, endTime: null },
    });
    fireEvent.click(fitButton('Relatório'));
    await act(async () => vi.advanceTimersByTime(1_000));
    fireEvent.click(fitButton('Ligar para a Bia'));
    await act(async () => vi.advanceTimersByTime(FIT_DELAY_MS - 1_000));
    // The first is fitted, but the view stays while the second counts down.
    expect(screen.getByText('Dia em branco')).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(1_000));
    vi.useRealTimers();
    await waitFor(() => expect(schedulePosts(view)).toHaveLength(2));
    expect(schedulePosts(view).map((body) => (body as { startTime: string }).startTime)).toEqual([
      at(16, 10).toISOString(),
      at(16, 10, 45).toISOString(),
    ]);
    await waitFor(() => expect(screen.queryByText('Dia em branco')).toBeNull());
    expect(screen.getAllByTestId('day-list-row')).toHaveLength(2);
  });

  it('fits nothing when the task was scheduled, completed or deleted during the countdown', async () => {
    const other = backlogTask(3, 'Outra');
    const view = await renderEmptyDay(at(16, 9), { tasks: [report, call, other] });
    for (const title of ['Relatório', 'Ligar para a Bia', 'Outra']) fireEvent.click(fitButton(title));
    act(() => {
      view.store().applyTaskPatch(report.id, { status: 'Completed' });
      view.store().removeTaskLocal(call.id);
      view.store().applyScheduleOnTask(other.id, {
        id: '00000000-0000-4000-8000-00000000abcd',
        startDate: at(16, 20).toISOString(),
        endDate: at(16, 21).toISOString(),
        categoryId: null,
        createdAt: at(16, 0).toISOString(),
        updatedAt: at(16, 0).toISOString(),
      });
    });
    await act(async () => vi.advanceTimersByTime(FIT_DELAY_MS));
    expect(view.backend.changes()).toEqual([]);
  });

  it('stops the countdowns when the list goes away', async () => {
    const view = await renderEmptyDay(at(16, 9), { tasks: [report] });
    fireEvent.click(fitButton('Relatório'));
    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it('puts the task back in the backlog with one toast when the fit fails', async () => {
    const view = await renderDayList(
      { tasks: [report] },
      { focusDate: at(20, 0), failures: [{ method: 'POST', url: '/schedules', status: 500 }] },
    );
    vi.useFakeTimers({ now: at(16, 9) });
    fireEvent.click(fitButton('Relatório'));
    await act(async () => vi.advanceTimersByTime(FIT_DELAY_MS));
    vi.useRealTimers();
    await waitFor(() => expect(view.toasts()).toEqual([dayListMessages.fit]));
    expect(view.scheduleOf(report.id)).toBeNull();
    expect(fitButton('Relatório')).toHaveTextContent('Encaixar');
  });
});
