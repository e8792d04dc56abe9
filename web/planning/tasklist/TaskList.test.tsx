import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { inspect } from 'node:util';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Task } from '../data/records';
import { eventService } from '../../shell/events';
import { renderPlanning } from '../testing/renderPlanning';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../testing/records';
import { TaskListOverStore } from './testing/TaskListOverStore';
import type { TaskListProps } from './TaskList';

const work = makeCategory({ id: testUuid(1), name: 'Trabalho', isDefault: true });
const home = makeCategory({ id: testUuid(2), name: 'Casa' });
const hoursFromNow = (hours: number) => new Date(Date.now() + hours * 3_600_000);

const report = makeTask({
  id: testUuid(11),
  title: 'Relatório',
  group: 'Trabalho',
  categoryId: work.id,
  estimate: 45,
});
const dishes = makeTask({
  id: testUuid(12),
  title: 'Louça',
  group: 'Casa',
  categoryId: home.id,
  type: 'quick',
  estimate: 5,
});
const contract = makeTask({
  id: testUuid(13),
  title: 'Contrato',
  group: 'Trabalho',
  categoryId: work.id,
  estimate: 60,
  schedule: makeSchedule(testUuid(23), hoursFromNow(-5), hoursFromNow(-4)),
});

async function showPanel(tasks: Task[] = [report, dishes, contract], props: Partial<TaskListProps> = {}) {
  return renderPlanning(<TaskListOverStore {...props} />, { categories: [work, home], tasks });
}

const rowOf = (title: string) => screen.getByText(title).closest<HTMLElement>('[data-testid="task-row"]')!;
const taskLoads = (view: Awaited<ReturnType<typeof renderPlanning>>) =>
  view.backend.requests.filter((r) => r.method === 'GET' && r.url === '/tasks/schedules').length;

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

describe('row actions through the runner', () => {
  const failing = [
    {
      name: 'rename',
      act: () => {
        fireEvent.click(screen.getByText('Relatório'));
        const field = screen.getByDisplayValue('Relatório');
        fireEvent.change(field, { target: { value: 'Relatório final' } });
        fireEvent.keyDown(field, { key: 'Enter' });
      },
      shown: () => screen.getByText('Relatório final'),
      request: { method: 'PUT', url: `/tasks/${report.id}`, body: { title: 'Relatório final' } },
      message: 'Não foi possível renomear a tarefa.',
      back: () => screen.getByText('Relatório'),
    },
    {
      name: 'complete',
      act: () =>
        fireEvent.click(within(rowOf('Relatório')).getByRole('button', { name: 'Marcar como concluída' })),
      shown: () => within(rowOf('Relatório')).getByRole('button', { name: 'Desmarcar como concluída' }),
      request: { method: 'PATCH', url: `/tasks/${report.id}`, body: { status: 'Completed' } },
      message: 'Não foi possível concluir a tarefa.',
      back: () => within(rowOf('Relatório')).getByRole('button', { name: 'Marcar como concluída' }),
    },
    {
      name: 'delete',
      act: () => fireEvent.click(within(rowOf('Relatório')).getByRole('button', { name: 'Deletar tarefa' })),
      shown: () => expect(screen.queryByText('Relatório')).toBeNull(),
      request: { method: 'DELETE', url: `/tasks/${report.id}`, body: undefined },
      message: 'Não foi possível excluir a tarefa.',
      back: () => screen.getByText('Relatório'),
    },
    {
      name: 'change the length of a scheduled task',
      act: () => {
        fireEvent.click(within(rowOf('Contrato')).getByTitle('Clique para editar duração'));
        fireEvent.click(screen.getByRole('button', { name: '1h 30m' }));
      },
      shown: () => within(rowOf('Contrato')).getByText('90min'),
      request: { method: 'PUT', url: `/tasks/${contract.id}`, body: { estimate: 90, type: 'standard' } },
      message: 'Não foi possível atualizar a duração.',
      back: () => within(rowOf('Contrato')).getByText('60min'),
    },
  ];

  it.each(failing)(
    '$name: shows at once, sends, and on failure reverts, says so and reloads',
    async (step) => {
      const view = await showPanel();
      let answer!: (value: [number]) => void;
      view.backend.mock
        .onAny(new RegExp(`^/tasks/${step.request.url.split('/').pop()}$`))
        .reply(() => new Promise((resolve) => (answer = resolve)));
      const loads = taskLoads(view);
      step.act();
      step.shown();
      await waitFor(() => expect(view.backend.changes()[0]).toEqual(step.request));
      await act(async () => answer([500]));
      await waitFor(() => expect(view.toasts()).toEqual([step.message]));
      step.back();
      await waitFor(() => expect(taskLoads(view)).toBe(loads + 1));
    },
  );

  it('sends the new length, then the moved end, of a scheduled task', async () => {
    const view = await showPanel();
    view.backend.mock.onPut(`/tasks/${contract.id}`).reply(200, {});
    view.backend.mock.onPut(`/schedules/${testUuid(23)}`).reply(200, {});
    fireEvent.click(within(rowOf('Contrato')).getByTitle('Clique para editar duração'));
    fireEvent.click(screen.getByRole('button', { name: '1h 30m' }));
    const start = contract.schedule!.startDate;
    const end = new Date(new Date(start).getTime() + 90 * 60_000).toISOString();
    await waitFor(() =>
      expect(view.backend.changes()).toEqual([
        { method: 'PUT', url: `/tasks/${contract.id}`, body: { estimate: 90, type: 'standard' } },
        { method: 'PUT', url: `/schedules/${testUuid(23)}`, body: { startDate: start, endDate: end } },
      ]),
    );
  });

  it('sends nothing for a rename to the same title or to blanks', async () => {
    const view = await showPanel();
    for (const typed of ['Relatório', '   ']) {
      fireEvent.click(screen.getByText('Relatório'));
      const field = screen.getByDisplayValue('Relatório');
      fireEvent.change(field, { target: { value: typed } });
      fireEvent.blur(field);
    }
    expect(view.backend.changes()).toEqual([]);
  });
});

describe('adding', () => {
  const openBottomForm = () => {
    fireEvent.click(screen.getByRole('button', { name: /Nova tarefa/ }));
    return screen.getByPlaceholderText('Nome da nova tarefa...');
  };

  it('creates a quick task of 5 minutes in the default category and keeps the form open and empty', async () => {
    const view = await showPanel([]);
    view.backend.mock.onPost('/tasks').reply(201, [{ id: testUuid(50) }]);
    const field = openBottomForm();
    fireEvent.change(field, { target: { value: ' Pagar contas ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(screen.getByText('Pagar contas')).toBeInTheDocument();
    expect(field).toHaveValue('');
    await waitFor(() => expect(view.store().tasks[0]?.id).toBe(testUuid(50)));
    expect(view.backend.changes()).toEqual([
      {
        method: 'POST',
        url: '/tasks',
        body: {
          tasks: [{ title: 'Pagar contas', group: 'Trabalho', type: 'quick', estimate: 5, status: 'ToDo' }],
        },
      },
    ]);
  });

  it('closes only the bottom form with its "Cancelar", leaving an open inline form', async () => {
    const view = await showPanel();
    const casa = screen.getAllByTestId('task-group').find((group) => group.dataset.group === 'Casa')!;
    fireEvent.click(within(casa).getByRole('button', { name: 'Adicionar tarefa rápida' }));
    fireEvent.click(screen.getByRole('button', { name: /Nova tarefa/ }));
    const fields = screen.getAllByPlaceholderText('Nome da nova tarefa...');
    expect(fields).toHaveLength(2);
    fireEvent.change(fields[1]!, { target: { value: 'Descartada' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancelar' }));
    const left = screen.getAllByPlaceholderText('Nome da nova tarefa...');
    expect(left).toHaveLength(1);
    expect(within(casa).getByPlaceholderText('Nome da nova tarefa...')).toBe(left[0]);
    expect(left[0]).toHaveValue('');
    expect(screen.getByRole('button', { name: /Nova tarefa/ })).toBeInTheDocument();
    expect(view.backend.changes()).toEqual([]);
  });

  it('creates on leaving the field 200 ms later, once when Enter comes first, and not with a menu open', async () => {
    const view = await showPanel([]);
    view.backend.mock.onPost('/tasks').reply(201, [{ id: testUuid(51) }]);
    const field = openBottomForm();
    const posts = () => view.backend.changes().filter((r) => r.method === 'POST').length;

    fireEvent.change(field, { target: { value: 'Primeira' } });
    fireEvent.blur(field);
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(posts()).toBe(0);
    await waitFor(() => expect(posts()).toBe(1));

    fireEvent.change(field, { target: { value: 'Segunda' } });
    fireEvent.blur(field);
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: 'Enter' });
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(posts()).toBe(2);

    fireEvent.change(field, { target: { value: 'Terceira' } });
    fireEvent.click(screen.getByText('5 min', { selector: 'button[data-estimate-button]' }));
    fireEvent.blur(field);
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(posts()).toBe(2);
  });
});

describe('scheduling', () => {
  it('puts a task of 45 minutes in the first free slot of tomorrow with "Amanhã"', async () => {
    const view = await showPanel();
    let answer!: (value: [number]) => void;
    view.backend.mock.onPost('/schedules').reply(() => new Promise((resolve) => (answer = resolve)));
    fireEvent.click(within(rowOf('Relatório')).getByRole('button', { name: 'Agendar no calendário' }));
    fireEvent.click(screen.getByRole('button', { name: /^Amanhã/ }));
    await waitFor(() => expect(screen.queryByText('Relatório')).toBeNull());
    const tomorrow = new Date();
    tomorrow.setDate(tomorrow.getDate() + 1);
    tomorrow.setHours(8, 0, 0, 0);
    expect(view.backend.changes()).toEqual([
      {
        method: 'POST',
        url: '/schedules',
        body: {
          taskId: report.id,
          startTime: tomorrow.toISOString(),
          endTime: new Date(tomorrow.getTime() + 45 * 60_000).toISOString(),
        },
      },
    ]);
    await act(async () => answer([500]));
    await waitFor(() => expect(view.toasts()).toEqual(['Não foi possível agendar a tarefa.']));
    expect(screen.getByText('Relatório')).toBeInTheDocument();
  });

  it('needs a whole date in "Outra data…" and says so when the typed one is none', async () => {
    const view = await showPanel();
    fireEvent.click(within(rowOf('Relatório')).getByRole('button', { name: 'Agendar no calendário' }));
    fireEvent.click(screen.getByRole('button', { name: 'Outra data…' }));
    const field = screen.getByLabelText('Outra data');
    expect(screen.getByRole('button', { name: 'Ok' })).toBeDisabled();
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.change(field, { target: { value: '31/02/2026' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(screen.getByRole('alert')).toHaveTextContent('Data inválida. Use dd/mm/aaaa.');
    expect(field).toHaveValue('31/02/2026');
    expect(view.backend.changes()).toEqual([]);
  });
});

describe('categories in the list', () => {
  it('moves a task to an existing category typed in another letter case, creating none', async () => {
    const view = await showPanel();
    view.backend.mock.onPut(`/tasks/${dishes.id}`).reply(200, {});
    fireEvent.click(within(rowOf('Louça')).getByRole('button', { name: 'Alterar categoria' }));
    const field = screen.getByPlaceholderText('Nova categoria...');
    fireEvent.change(field, { target: { value: 'trabalho' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await waitFor(() => expect(view.store().tasks.find((t) => t.id === dishes.id)?.categoryId).toBe(work.id));
    expect(view.backend.changes()).toEqual([
      { method: 'PUT', url: `/tasks/${dishes.id}`, body: { group: 'Trabalho' } },
    ]);
  });

  it('a header rename the backend refuses says so and logs no token', async () => {
    const view = await showPanel();
    view.backend.mock.onPatch(`/categories/${home.id}`).reply(500, {});
    const casa = screen.getAllByTestId('task-group').find((group) => group.dataset.group === 'Casa')!;
    fireEvent.click(within(casa).getByTitle('Clique para renomear a categoria'));
    const field = screen.getByLabelText('Nome da categoria');
    fireEvent.change(field, { target: { value: 'Lar' } });
    fireEvent.blur(field);
    await waitFor(() =>
      expect(screen.getByText('Não foi possível renomear a categoria.')).toBeInTheDocument(),
    );
    const logged = inspect(vi.mocked(console.error).mock.calls, { depth: Infinity, showHidden: true });
    expect(logged).toContain('Error renaming category:');
    expect(logged).not.toContain('test-token');
  });

  it('gives a task moved to a category typed in its menu that category once it exists', async () => {
    const view = await showPanel();
    const created = makeCategory({ id: testUuid(3), name: 'Estudos' });
    let answer!: (value: [number, unknown]) => void;
    view.backend.mock.onPost('/categories').reply(() => new Promise((resolve) => (answer = resolve)));
    view.backend.mock.onGet('/categories').reply(() => [200, [work, home, created]]);
    view.backend.mock.onPut(`/tasks/${dishes.id}`).reply(200, {});
    fireEvent.click(within(rowOf('Louça')).getByRole('button', { name: 'Alterar categoria' }));
    const field = screen.getByPlaceholderText('Nova categoria...');
    fireEvent.change(field, { target: { value: 'Estudos' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    const moved = () => view.store().tasks.find((t) => t.id === dishes.id);
    await waitFor(() => expect(moved()?.group).toBe('Estudos'));
    expect(moved()?.categoryId).toBeNull();

    await act(async () => answer([201, created]));
    await waitFor(() => expect(moved()?.categoryId).toBe(created.id));
    const group = screen.getAllByTestId('task-group').find((element) => element.dataset.group === 'Estudos')!;
    expect(within(group).getByRole('button', { name: 'Mudar cor da categoria' })).toBeInTheDocument();
    expect(within(group).getByTitle('Clique para renomear a categoria')).toBeInTheDocument();
    expect(view.backend.changes()).toEqual([
      { method: 'POST', url: '/categories', body: { name: 'Estudos' } },
      { method: 'PUT', url: `/tasks/${dishes.id}`, body: { group: 'Estudos' } },
    ]);
  });

  it('keeps the typed name and says why when a header rename meets a name in use', async () => {
    const view = await showPanel();
    view.backend.mock.onPatch(`/categories/${home.id}`).reply(409);
    const casa = screen.getAllByTestId('task-group').find((group) => group.dataset.group === 'Casa')!;
    fireEvent.click(within(casa).getByTitle('Clique para renomear a categoria'));
    const field = screen.getByLabelText('Nome da categoria');
    fireEvent.change(field, { target: { value: 'Trabalho' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.blur(field);
    await waitFor(() =>
      expect(screen.getByText('Já existe uma categoria com esse nome.')).toBeInTheDocument(),
    );
    expect(screen.getByLabelText('Nome da categoria')).toHaveValue('Trabalho');
    expect(view.store().tasks.find((t) => t.id === dishes.id)?.group).toBe('Casa');
    expect(view.store().categories.map((c) => c.name)).toEqual(['Trabalho', 'Casa']);
  });
});

describe('the panel', () => {
  it.each(['task-completed', 'task-status-changed'])(
    'marks the task a %s names by its id, not another of the same title, and reloads',
    async (name) => {
      const at = (hours: number) => {
        const day = new Date();
        day.setHours(hours, 0, 0, 0);
        return day;
      };
      const review = (n: number, hours: number) =>
        makeTask({
          id: testUuid(40 + n),
          title: 'Revisar',
          group: 'Trabalho',
          categoryId: work.id,
          schedule: makeSchedule(testUuid(50 + n), at(hours), at(hours + 1)),
        });
      const [morning, afternoon] = [review(1, 9), review(2, 15)];
      // The window's bus keeps a released listener for a moment; let the previous test's go first.
      await new Promise((resolve) => setTimeout(resolve, 60));
      const view = await renderPlanning(<TaskListOverStore />, {
        categories: [work],
        tasks: [morning, afternoon],
      });
      await waitFor(() => expect(view.shell.activeListeners(name)).toBe(1));
      // The reload fails: what the event marked is what stays.
      view.backend.mock.onGet('/tasks/schedules').reply(500);
      const loadsBefore = taskLoads(view);
      act(() =>
        view.shell.bus.deliver(name, {
          taskId: afternoon.id,
          taskTitle: 'Revisar',
          status: 'Completed',
          [name === 'task-completed' ? 'completedAt' : 'changedAt']: new Date().toISOString(),
        }),
      );
      await waitFor(() => expect(taskLoads(view)).toBe(loadsBefore + 1));
      const statusOf = (id: string) => view.store().tasks.find((task) => task.id === id)?.status;
      expect([statusOf(morning.id), statusOf(afternoon.id)]).toEqual(['ToDo', 'Completed']);
    },
  );

  it('listens once, and hears about a task added after it started listening', async () => {
    const listens = vi.spyOn(eventService, 'listenForTaskCompleted');
    await new Promise((resolve) => setTimeout(resolve, 60));
    const view = await renderPlanning(<TaskListOverStore />, { categories: [work], tasks: [report] });
    await waitFor(() => expect(view.shell.activeListeners('task-completed')).toBe(1));
    const later = makeTask({
      id: testUuid(60),
      title: 'Depois',
      group: 'Trabalho',
      categoryId: work.id,
      schedule: makeSchedule(testUuid(61), hoursFromNow(1), hoursFromNow(2)),
    });
    act(() => view.store().addTaskLocal(later));
    act(() => view.store().applyTaskPatch(report.id, { title: 'Relatório final' }));
    expect(listens).toHaveBeenCalledTimes(1);
    view.backend.mock.onGet('/tasks/schedules').reply(500);
    act(() =>
      view.shell.bus.deliver('task-completed', {
        taskId: later.id,
        taskTitle: 'Depois',
        status: 'Completed',
        completedAt: new Date().toISOString(),
      }),
    );
    await waitFor(() =>
      expect(view.store().tasks.find((task) => task.id === later.id)?.status).toBe('Completed'),
    );
    listens.mockRestore();
  });

  it('keeps one menu open at a time: opening another closes the one open', async () => {
    await showPanel();
    const open = () =>
      ['estimate-dropdown', 'group-dropdown', 'schedule-dropdown'].filter(
        (menu) => document.querySelector(`.${menu}`) !== null,
      );
    fireEvent.click(within(rowOf('Relatório')).getByTitle('Clique para editar duração'));
    expect(open()).toEqual(['estimate-dropdown']);
    fireEvent.click(within(rowOf('Louça')).getByRole('button', { name: 'Alterar categoria' }));
    expect(open()).toEqual(['group-dropdown']);
    fireEvent.click(within(rowOf('Relatório')).getByRole('button', { name: 'Agendar no calendário' }));
    expect(open()).toEqual(['schedule-dropdown']);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(open()).toEqual([]);
  });

  it('leaves a task still being created without working controls', async () => {
    const view = await showPanel([]);
    act(() =>
      view
        .store()
        .addTaskLocal(
          makeTask({ id: 'temp-6c1f0f7e-3f5e-4a4b-9a51-2f8f8f0b1c2d', title: 'Nova', group: 'Casa' }),
        ),
    );
    const row = rowOf('Nova');
    expect(row).not.toHaveAttribute('draggable', 'true');
    expect(within(row).queryByRole('button', { name: 'Iniciar tarefa' })).toBeNull();
    expect(within(row).queryByTitle('Clique para renomear')).toBeNull();
    fireEvent.click(within(row).getByRole('button', { name: 'Marcar como concluída' }));
    expect(view.backend.changes()).toEqual([]);
  });

  it('folds a section and remembers it', async () => {
    await showPanel();
    fireEvent.click(screen.getByRole('button', { name: /Atrasadas/, expanded: true }));
    expect(screen.queryByText('Contrato')).toBeNull();
    expect(JSON.parse(localStorage.getItem('tasklist_sections_collapsed') ?? '{}')).toEqual({
      backlog: false,
      overdue: true,
    });
    localStorage.clear();
  });
});
