// Counts how often each group header and each row draws, to show that hovering a drag over one
// group redraws that group alone, and that a change to one task redraws its row alone.
import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, expect, it, vi } from 'vitest';
import { useCalendarData } from '../data/CalendarDataProvider';
import { renderPlanning } from '../testing/renderPlanning';
import { makeCategory, makeTask, testUuid } from '../testing/records';
import { TaskList } from './TaskList';

const draws = vi.hoisted(() => new Map<string, number>());
// A row works out its length label once per drawing.
const rowDraws = vi.hoisted(() => new Map<string, number>());
vi.mock('./rowMeta', async (importOriginal) => {
  const real = await importOriginal<typeof import('./rowMeta')>();
  return {
    ...real,
    durationLabel: (row: Parameters<typeof real.durationLabel>[0] & { title: string }) => {
      rowDraws.set(row.title, (rowDraws.get(row.title) ?? 0) + 1);
      return real.durationLabel(row);
    },
  };
});
vi.mock('./GroupHeader', async (importOriginal) => {
  const real = await importOriginal<typeof import('./GroupHeader')>();
  return {
    GroupHeader: (props: Parameters<typeof real.GroupHeader>[0]) => {
      draws.set(props.group.name, (draws.get(props.group.name) ?? 0) + 1);
      return real.GroupHeader(props);
    },
  };
});

const categories = ['Casa', 'Trabalho', 'Saúde'].map((name, i) =>
  makeCategory({ id: testUuid(i + 1), name }),
);
const tasks = categories.map((category, i) =>
  makeTask({
    id: testUuid(10 + i),
    title: `Tarefa ${category.name}`,
    group: category.name,
    categoryId: category.id,
  }),
);

function Panel() {
  const { tasks: stored } = useCalendarData();
  return <TaskList events={[]} allTasks={stored} selectedDate={new Date()} />;
}

const dataTransfer = () => ({ setData: () => {}, setDragImage: () => {}, effectAllowed: '', dropEffect: '' });
const groupNamed = (name: string) =>
  screen.getAllByTestId('task-group').find((group) => group.dataset.group === name)!;

beforeEach(() => {
  draws.clear();
  rowDraws.clear();
});

it('redraws only the group a dragged task moves over', async () => {
  await renderPlanning(<Panel />, { categories, tasks });
  fireEvent.dragStart(screen.getByText('Tarefa Casa'), { dataTransfer: dataTransfer() });
  draws.clear();
  fireEvent.dragOver(groupNamed('Trabalho'), { dataTransfer: dataTransfer() });
  expect(groupNamed('Trabalho')).toHaveClass('bg-purple-500/10');
  expect(Object.fromEntries(draws)).toEqual({ Trabalho: 1 });
  draws.clear();
  fireEvent.dragOver(groupNamed('Saúde'), { dataTransfer: dataTransfer() });
  expect(Object.fromEntries(draws)).toEqual({ Trabalho: 1, Saúde: 1 });
});

it('redraws only the row of the task that changed, in a group of many', async () => {
  const casa = categories[0]!;
  const many = Array.from({ length: 6 }, (_, i) =>
    makeTask({ id: testUuid(20 + i), title: `Casa ${i}`, group: casa.name, categoryId: casa.id }),
  );
  const view = await renderPlanning(<Panel />, { categories, tasks: [...tasks, ...many] });
  await screen.findByText('Casa 5');
  rowDraws.clear();
  draws.clear();
  act(() => view.store().applyTaskPatch(testUuid(22), { title: 'Casa 2 (editada)' }));
  expect(screen.getByText('Casa 2 (editada)')).toBeInTheDocument();
  expect(Object.fromEntries(rowDraws)).toEqual({ 'Casa 2 (editada)': 1 });
});

it('redraws no row when a reload brings the same tasks', async () => {
  const view = await renderPlanning(<Panel />, { categories, tasks });
  await screen.findByText('Tarefa Saúde');
  rowDraws.clear();
  const before = view.store().tasks;
  await act(() => view.store().refetchTasks());
  expect(view.store().tasks).not.toBe(before);
  expect(Object.fromEntries(rowDraws)).toEqual({});
});

it('redraws no row while a new task is typed, and only its own row when a row menu opens', async () => {
  await renderPlanning(<Panel />, { categories, tasks });
  await screen.findByText('Tarefa Saúde');
  fireEvent.click(screen.getByRole('button', { name: /Nova tarefa/ }));
  const field = await screen.findByPlaceholderText('Nome da nova tarefa...');
  rowDraws.clear();
  for (const typed of ['C', 'Co', 'Com', 'Comp']) fireEvent.change(field, { target: { value: typed } });
  expect(field).toHaveValue('Comp');
  expect(Object.fromEntries(rowDraws)).toEqual({});
  const casaRow = screen.getByText('Tarefa Casa').closest('[data-testid="task-row"]') as HTMLElement;
  fireEvent.click(within(casaRow).getByRole('button', { name: 'Alterar categoria' }));
  expect(Object.fromEntries(rowDraws)).toEqual({ 'Tarefa Casa': 1 });
});
