// Counts how often each group header draws, to show that hovering a drag over one group redraws
// that group alone.
import { fireEvent, screen } from '@testing-library/react';
import { beforeEach, expect, it, vi } from 'vitest';
import { useCalendarData } from '../data/CalendarDataProvider';
import { renderPlanning } from '../testing/renderPlanning';
import { makeCategory, makeTask, testUuid } from '../testing/records';
import { TaskList } from './TaskList';

const draws = vi.hoisted(() => new Map<string, number>());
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

beforeEach(() => draws.clear());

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
