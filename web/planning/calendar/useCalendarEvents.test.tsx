import { act } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { describe, expect, it } from 'vitest';
import { makeCategory, makeSchedule, makeTask, testUuid } from '../testing/records';
import { renderPlanning } from '../testing/renderPlanning';
import type { CalendarEvent } from './calendarEvent';
import { useCalendarEvents, type CalendarEventPatch } from './useCalendarEvents';

const at = (hour: number) => new Date(2026, 11, 16, hour);
const work = makeCategory({ id: testUuid(1), name: 'Trabalho', color: 'teal' });
const tasks = [1, 2, 3].map((n) =>
  makeTask({
    id: `t${n}`,
    title: `Tarefa ${n}`,
    categoryId: work.id,
    schedule: makeSchedule(`s${n}`, at(8 + n), at(9 + n)),
  }),
);

let latest: {
  events: CalendarEvent[];
  onEventUpdate: (id: string, patch: CalendarEventPatch) => void;
  restoreEvent: (id: string) => void;
};
function Probe() {
  const value = useCalendarEvents();
  useLayoutEffect(() => {
    latest = value;
  });
  return null;
}

describe('the event list', () => {
  it('keeps the records of unchanged tasks across a store change', async () => {
    const view = await renderPlanning(<Probe />, { tasks, categories: [work] });
    const before = latest.events;
    act(() => view.store().applyTaskPatch('t2', { title: 'Renomeada' }));
    expect(latest.events).not.toBe(before);
    expect(latest.events[0]).toBe(before[0]);
    expect(latest.events[1]).toMatchObject({ id: 't2', title: 'Renomeada' });
    expect(latest.events[2]).toBe(before[2]);
  });

  it('repaints every record of a category whose colour changes', async () => {
    const view = await renderPlanning(<Probe />, { tasks, categories: [work] });
    act(() => view.store().applyCategoryPatch(work.id, { color: 'rose' }));
    expect(latest.events.map((event) => event.categoryColor)).toEqual(['rose', 'rose', 'rose']);
  });

  it('patches one record locally until the next rebuild, and a status also the task', async () => {
    const view = await renderPlanning(<Probe />, { tasks, categories: [work] });
    const before = latest.events;
    act(() => latest.onEventUpdate('t1', { start: at(14), end: at(15) }));
    expect(latest.events[0]).toMatchObject({ start: at(14), end: at(15) });
    expect(latest.events[1]).toBe(before[1]);
    expect(view.store().tasks[0]?.schedule?.startDate).toBe(at(9).toISOString());

    act(() => latest.onEventUpdate('t3', { status: 'Completed' }));
    expect(view.store().tasks[2]).toMatchObject({ status: 'Completed' });
    expect(view.store().tasks[2]?.conclusionDate).not.toBeNull();
    // The status change rebuilt the list from the store, so the moved block is back.
    expect(latest.events[0]).toMatchObject({ start: at(9) });
    expect(latest.events[2]).toMatchObject({ status: 'Completed' });

    act(() => latest.onEventUpdate('t3', { status: 'ToDo' }));
    expect(view.store().tasks[2]?.conclusionDate).not.toBeNull();
  });

  it('follows the steps of a move on its record alone, and puts the stored record back', async () => {
    await renderPlanning(<Probe />, { tasks, categories: [work] });
    const before = latest.events;
    for (const hour of [12, 13, 15])
      act(() => latest.onEventUpdate('t2', { start: at(hour), end: at(hour + 1) }));
    expect(latest.events.map((event) => event.start)).toEqual([at(9), at(15), at(11)]);
    expect(latest.events[0]).toBe(before[0]);
    expect(latest.events[2]).toBe(before[2]);
    act(() => latest.restoreEvent('t2'));
    expect(latest.events).toEqual(before);
    expect(latest.events[1]).toBe(before[1]);
  });
});
