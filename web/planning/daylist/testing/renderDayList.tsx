// Renders the day list over the real store against the fake backend, which answers its changes
// the way the backend does (except the failures asked for).
import type { ReactNode } from 'react';
import type { Task } from '../../data/records';
import { answerChangesLikeBackend, type PlanningSeed, type ScriptedFailure } from '../../testing/fakeBackend';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../../testing/records';
import { renderPlanning } from '../../testing/renderPlanning';
import type { DayCount } from '../DayList';
import { DayListOverStore, type HostHandlers } from './DayListOverStore';

export const work = makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'purple', isDefault: true });
export const home = makeCategory({ id: testUuid(2), name: 'Casa', color: 'teal' });

/** A standard task of the "Trabalho" category scheduled from start to end. */
export function scheduledTask(
  n: number,
  title: string,
  start: Date,
  end: Date,
  fields: Partial<Task> = {},
): Task {
  return makeTask({
    id: testUuid(100 + n),
    title,
    group: work.name,
    categoryId: work.id,
    schedule: makeSchedule(testUuid(200 + n), start, end),
    ...fields,
  });
}

export function backlogTask(n: number, title: string, fields: Partial<Task> = {}): Task {
  return makeTask({ id: testUuid(300 + n), title, group: home.name, categoryId: home.id, ...fields });
}

export interface DayListTestOptions {
  focusDate: Date;
  dayCount?: DayCount;
  failures?: ScriptedFailure[];
  handlers?: Partial<HostHandlers>;
  /** Rendered inside the same providers, beside the list (probes of the shared state). */
  beside?: ReactNode;
}

export async function renderDayList(seed: PlanningSeed, options: DayListTestOptions) {
  const view = await renderPlanning(
    <>
      <DayListOverStore
        focusDate={options.focusDate}
        dayCount={options.dayCount ?? 1}
        handlers={options.handlers}
      />
      {options.beside}
    </>,
    { categories: [home, work], ...seed },
  );
  answerChangesLikeBackend(view.backend, seed, options.failures);
  const taskLoads = () =>
    view.backend.requests.filter((r) => r.method === 'GET' && r.url === '/tasks/schedules').length;
  const scheduleOf = (taskId: string) =>
    view.store().tasks.find((task) => task.id === taskId)?.schedule ?? null;
  return { ...view, taskLoads, scheduleOf };
}

export type DayListView = Awaited<ReturnType<typeof renderDayList>>;
