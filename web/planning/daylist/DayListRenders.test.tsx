import { createEvent, fireEvent, screen } from '@testing-library/react';
import { Profiler, type ComponentType } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { Task } from '../data/records';
import type { DayListRowProps } from './DayListRow';
import { renderDayList, scheduledTask } from './testing/renderDayList';

// These tests render the list over the real store; give them room on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

// Every row commit is counted by a Profiler around the row.
const rowCommits = vi.hoisted(() => new Map<string, number>());
vi.mock('./DayListRow', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./DayListRow')>();
  const Row = actual.DayListRow as ComponentType<DayListRowProps>;
  const { memo } = await import('react');
  const Counted = memo(function Counted(props: DayListRowProps) {
    return (
      <Profiler id={props.event.id} onRender={(id) => rowCommits.set(id, (rowCommits.get(id) ?? 0) + 1)}>
        <Row {...props} />
      </Profiler>
    );
  });
  return { ...actual, DayListRow: Counted };
});

const rendered = () => [...rowCommits.values()].reduce((sum, count) => sum + count, 0);

// Three days of 40 tasks each, every 20 minutes from 06:00.
const tasks: Task[] = [19, 20, 21].flatMap((day, d) =>
  Array.from({ length: 40 }, (_, i) => {
    const start = new Date(2026, 11, day, 6, i * 20);
    return scheduledTask(d * 40 + i, `Tarefa ${day}/${i}`, start, new Date(start.getTime() + 15 * 60_000));
  }),
);

describe('render budget with 3 days of 40 rows', () => {
  it('re-renders at most the two rows a hover moves between', async () => {
    await renderDayList({ tasks }, { focusDate: new Date(2026, 11, 20), dayCount: 3 });
    const rows = screen.getAllByTestId('day-list-row');
    expect(rows).toHaveLength(120);
    const [a, b] = [rows[45] as HTMLElement, rows[46] as HTMLElement];
    fireEvent.mouseOver(a);
    rowCommits.clear();
    fireEvent.mouseOut(a, { relatedTarget: b });
    fireEvent.mouseOver(b, { relatedTarget: a });
    expect(rendered()).toBeLessThanOrEqual(2);
    expect(rendered()).toBeGreaterThan(0);
  });

  it('renders nothing for a dragover that keeps the drop place', async () => {
    await renderDayList({ tasks }, { focusDate: new Date(2026, 11, 20), dayCount: 3 });
    const rows = screen.getAllByTestId('day-list-row');
    const [dragged, over] = [rows[10] as HTMLElement, rows[50] as HTMLElement];
    const dataTransfer = {
      setData: () => {},
      setDragImage: () => {},
      dropEffect: 'none',
      effectAllowed: 'all',
    };
    vi.spyOn(over, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 100, 300, 40));
    fireEvent.dragStart(dragged, { dataTransfer });
    fireEvent(over, createEvent.dragOver(over, { clientY: 105, dataTransfer }));
    expect(screen.getAllByTestId('drop-line')).toHaveLength(1);
    rowCommits.clear();
    for (const clientY of [106, 110, 119])
      fireEvent(over, createEvent.dragOver(over, { clientY, dataTransfer }));
    expect(rendered()).toBe(0);
  });
});
