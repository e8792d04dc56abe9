// A change to one task redraws what shows that task, and no chip, group header or row of another,
// nor the screen's own header and composer: every commit of those components on the main screen
// is counted by a Profiler around it.
import { act, screen } from '@testing-library/react';
import { Profiler, type ComponentType, type ReactNode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { makeCategory, makeSchedule, makeTask, testUserId, testUuid } from '../planning/testing/records';
import { renderPlanning } from '../planning/testing/renderPlanning';
import { CalendarPage } from './CalendarPage';

vi.setConfig({ testTimeout: 20_000 });

const commits = vi.hoisted(() => new Map<string, number>());

async function counted<Props extends object>(
  load: Promise<Record<string, unknown>>,
  name: string,
  idOf: (props: Props) => string,
  memoised: boolean,
) {
  const actual = await load;
  const Real = actual[name] as ComponentType<Props>;
  const { memo } = await import('react');
  function Counted(props: Props): ReactNode {
    return (
      <Profiler id={idOf(props)} onRender={(id) => commits.set(id, (commits.get(id) ?? 0) + 1)}>
        <Real {...props} />
      </Profiler>
    );
  }
  return { ...actual, [name]: memoised ? memo(Counted) : Counted };
}

vi.mock('../planning/categories/CategoryColorChip', (load) =>
  counted<{ categoryId?: string | null; name: string }>(
    load(),
    'CategoryColorChip',
    (props) => `chip ${props.name}`,
    false,
  ),
);
vi.mock('../planning/tasklist/GroupHeader', (load) =>
  counted<{ group: { name: string } }>(load(), 'GroupHeader', (props) => `header ${props.group.name}`, false),
);
vi.mock('./CalendarHeader', (load) => counted(load(), 'CalendarHeader', () => 'screen header', false));
vi.mock('../assistant/ChatComposer', (load) => counted(load(), 'ChatComposer', () => 'composer', false));
vi.mock('../planning/daylist/DayListRow', (load) =>
  counted<{ event: { title: string } }>(
    load(),
    'DayListRow',
    (props) => `day row ${props.event.title}`,
    true,
  ),
);
vi.mock('../planning/tasklist/TaskRow', (load) =>
  counted<{ row: { title: string } }>(load(), 'TaskRow', (props) => `task row ${props.row.title}`, true),
);

const day = new Date(2026, 11, 16);
const at = (hour: number) => new Date(2026, 11, 16, hour);
// Each changed task is alone in its category, so its own chips and header may redraw.
const [casa, trabalho, saude] = ['Casa', 'Trabalho', 'Saúde'].map((name, i) =>
  makeCategory({ id: testUuid(i + 1), name }),
) as [ReturnType<typeof makeCategory>, ReturnType<typeof makeCategory>, ReturnType<typeof makeCategory>];
const task = (n: number, title: string, category: typeof casa, hour?: number) =>
  makeTask({
    id: testUuid(10 + n),
    title,
    group: category.name,
    categoryId: category.id,
    estimate: 30,
    schedule: hour === undefined ? null : makeSchedule(testUuid(50 + n), at(hour), at(hour + 1)),
  });
const tasks = [
  task(0, 'Lavar a louça', casa, 9),
  task(1, 'Relatório', trabalho, 10),
  task(2, 'Reunião', trabalho, 14),
  task(3, 'Planilha', trabalho),
  task(4, 'Orçamento', trabalho),
  task(5, 'Caminhar', saude),
];

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem(`intro_carousel_seen_v1:${testUserId}`, 'true');
  localStorage.setItem('calendar_view_mode', 'list');
  localStorage.setItem('day_list_count', '1');
  localStorage.setItem('onboarding_focus_date', day.toISOString());
});

describe('the main screen after a change to one task', () => {
  it.each([
    ['a scheduled task of the day list', 0, 'Lavar a louça', 'Casa'],
    ['an unscheduled task of the task list', 5, 'Caminhar', 'Saúde'],
  ])('redraws only what shows %s', async (_case, n, title, group) => {
    const view = await renderPlanning(<CalendarPage />, { tasks, categories: [casa, trabalho, saude] });
    await screen.findAllByText(title);
    expect(commits.get('day row Relatório')).toBeGreaterThan(0);
    expect(commits.get('task row Planilha')).toBeGreaterThan(0);
    expect(commits.get('header Trabalho')).toBeGreaterThan(0);
    expect(commits.get('chip Trabalho')).toBeGreaterThan(0);
    expect(commits.get('screen header')).toBeGreaterThan(0);
    expect(commits.get('composer')).toBeGreaterThan(0);

    commits.clear();
    act(() => view.store().applyTaskPatch(testUuid(10 + n), { title: `${title} (editada)` }));
    await screen.findAllByText(`${title} (editada)`);
    const others = [...commits.keys()].filter(
      (id) => !id.endsWith(title) && !id.endsWith(`${title} (editada)`) && !id.endsWith(` ${group}`),
    );
    expect(others).toEqual([]);
  });
});
