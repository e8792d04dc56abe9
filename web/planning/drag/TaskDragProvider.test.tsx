import { act, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { draggingTaskFrom, TaskDragProvider, useTaskDrag, type TaskDragValue } from './TaskDragProvider';

function mount() {
  let drag!: TaskDragValue;
  function Probe() {
    drag = useTaskDrag();
    return null;
  }
  render(
    <TaskDragProvider>
      <Probe />
    </TaskDragProvider>,
  );
  return () => drag;
}

// jsdom has no DragEvent; a mouse event of the same type carries the pointer position.
function dragOver(clientX: number, clientY: number) {
  act(() => {
    document.dispatchEvent(new MouseEvent('dragover', { clientX, clientY, bubbles: true }));
  });
}

const task = {
  id: 't1',
  title: 'Escrever proposta',
  categoryId: null,
  group: 'Trabalho',
  estimateMinutes: 30,
  scheduleId: null,
  scheduleDurationMs: null,
};

describe('TaskDragProvider', () => {
  it('shows the chip only after the first dragover, at the pointer', () => {
    const drag = mount();
    act(() => drag().setDraggingTask(task));
    expect(screen.queryByTestId('task-drag-chip')).toBeNull();
    dragOver(120, 80);
    const chip = screen.getByTestId('task-drag-chip');
    expect(chip).toHaveTextContent('Escrever proposta');
    expect(chip.style.left).toBe('120px');
    expect(chip.parentElement).toBe(document.body);
  });

  it('hides the chip while a preview shows and removes everything when the drag ends', () => {
    const drag = mount();
    act(() => drag().setDraggingTask(task));
    dragOver(10, 10);
    const preview = { date: new Date(2026, 11, 16), start: new Date(), end: new Date() };
    act(() => drag().setDragPreview(preview));
    expect(screen.queryByTestId('task-drag-chip')).toBeNull();
    act(() => drag().setDragPreview(null));
    expect(screen.getByTestId('task-drag-chip')).toBeInTheDocument();
    act(() => drag().setDragPreview(preview));
    act(() => drag().setDraggingTask(null));
    expect(drag().dragPreview).toBeNull();
    expect(screen.queryByTestId('task-drag-chip')).toBeNull();
  });

  it('throws outside its provider', () => {
    expect(() => renderHook(() => useTaskDrag())).toThrow(
      'useTaskDrag must be used within a TaskDragProvider',
    );
  });
});

describe('draggingTaskFrom', () => {
  const base = { id: 't', title: 'x', categoryId: 'c', group: 'g', schedule: null };
  it.each([
    ['quick without estimate', { type: 'quick' as const, estimate: null }, 5],
    ['standard without estimate', { type: 'standard' as const, estimate: null }, 30],
    ['an estimate of 0 is kept', { type: 'quick' as const, estimate: 0 }, 0],
  ])('%s', (_name, fields, minutes) => {
    expect(draggingTaskFrom({ ...base, ...fields }).estimateMinutes).toBe(minutes);
  });

  it('carries the schedule id and length', () => {
    const record = draggingTaskFrom({
      ...base,
      type: 'standard',
      estimate: 25,
      schedule: { id: 's', startDate: '2026-12-16T10:00:00Z', endDate: '2026-12-16T10:45:00Z' },
    });
    expect(record).toMatchObject({ scheduleId: 's', scheduleDurationMs: 45 * 60_000 });
  });
});
