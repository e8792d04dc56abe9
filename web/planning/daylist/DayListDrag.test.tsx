import { act, createEvent, fireEvent, screen, waitFor } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  draggingTaskFrom,
  DRAG_IMAGE_HOLD,
  transparentDragImage,
  useTaskDrag,
  type TaskDragValue,
} from '../drag/TaskDragProvider';
import { backlogTask, renderDayList, scheduledTask } from './testing/renderDayList';

// These tests render the list over the real store; give them room on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

const at = (hours: number, minutes = 0) => new Date(2026, 11, 20, hours, minutes);
const first = scheduledTask(1, 'Primeira', at(9), at(9, 30));
const second = scheduledTask(2, 'Segunda', at(10), at(10, 45));
const third = scheduledTask(3, 'Terceira', at(11), at(11, 30));
const backlog = backlogTask(1, 'Sem horário', { estimate: 20 });

let drag: TaskDragValue;
function DragProbe() {
  const value = useTaskDrag();
  useLayoutEffect(() => {
    drag = value;
  });
  return null;
}

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

const dataTransfer = () => ({
  setData: vi.fn(),
  getData: vi.fn(),
  setDragImage: vi.fn(),
  dropEffect: 'none',
  effectAllowed: 'all',
});
const row = (title: string) => {
  const found = screen.getAllByTestId('day-list-row').find((element) => element.textContent?.includes(title));
  if (!found) throw new Error(`no row ${title}`);
  vi.spyOn(found, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 100, 300, 40));
  return found;
};
/** Fires a dragover at the row's upper or lower half; answers whether the drop is allowed there. */
function dragOver(element: HTMLElement, half: 'upper' | 'lower') {
  const event = createEvent.dragOver(element, {
    clientY: half === 'upper' ? 110 : 130,
    dataTransfer: dataTransfer(),
  });
  fireEvent(element, event);
  return event.defaultPrevented;
}
const puts = (view: Awaited<ReturnType<typeof renderDayList>>) =>
  view.backend.changes().filter((request) => request.method === 'PUT');

describe('dropping in the day list', () => {
  it('moves a row after another, and a drop that stopped early does not block the next one', async () => {
    const view = await renderDayList({ tasks: [first, second, third] }, { focusDate: at(0) });
    // A drag ended on the rows' gaps before pointing anywhere: nothing happens.
    fireEvent.dragStart(row('Segunda'), { dataTransfer: dataTransfer() });
    fireEvent.drop(screen.getByTestId('period-rows'), { dataTransfer: dataTransfer() });
    expect(view.backend.changes()).toEqual([]);

    const started = dataTransfer();
    fireEvent.dragStart(row('Segunda'), { dataTransfer: started });
    // The drag state's chip stands for the row, not the engine's picture of it.
    expect(started.setDragImage).toHaveBeenCalledWith(transparentDragImage, DRAG_IMAGE_HOLD, DRAG_IMAGE_HOLD);
    expect(row('Segunda')).toHaveClass('opacity-40');
    expect(dragOver(row('Terceira'), 'lower')).toBe(true);
    expect(screen.getAllByTestId('drop-line')).toHaveLength(1);
    fireEvent.drop(row('Terceira'), { dataTransfer: dataTransfer() });
    fireEvent.dragEnd(row('Segunda'));
    expect(view.scheduleOf(second.id)).toMatchObject({
      startDate: at(11, 30).toISOString(),
      endDate: at(12, 15).toISOString(),
    });
    await waitFor(() => expect(puts(view)).toHaveLength(1));
    expect(puts(view)[0]).toEqual({
      method: 'PUT',
      url: `/schedules/${second.schedule?.id}`,
      body: { startDate: at(11, 30).toISOString(), endDate: at(12, 15).toISOString() },
    });
    expect(screen.queryAllByTestId('drop-line')).toEqual([]);
  });

  it('refuses a row over itself and a dragged task still waiting for its id', async () => {
    await renderDayList({ tasks: [first, second] }, { focusDate: at(0), beside: <DragProbe /> });
    fireEvent.dragStart(row('Segunda'), { dataTransfer: dataTransfer() });
    expect(dragOver(row('Segunda'), 'upper')).toBe(false);
    expect(screen.queryAllByTestId('drop-line')).toEqual([]);
    fireEvent.dragEnd(row('Segunda'));

    act(() =>
      drag.setDraggingTask({
        id: 'temp-9',
        title: 'Nova',
        categoryId: null,
        group: 'Geral',
        estimateMinutes: 30,
        scheduleId: null,
        scheduleDurationMs: null,
      }),
    );
    expect(dragOver(row('Primeira'), 'upper')).toBe(false);
  });

  // A row's drag may end where the list does not hear it: dropped on another drop target (the row
  // stays, its dragend is lost) or taking the row away with it (put back into "Sem data").
  it.each([
    [
      'a drop elsewhere in the page',
      () => {
        fireEvent.drop(document.body, { dataTransfer: dataTransfer() });
      },
    ],
    [
      'the row leaving the list',
      (view: Awaited<ReturnType<typeof renderDayList>>) => view.store().applyScheduleOnTask(second.id, null),
    ],
  ])('ends a row’s drag at %s, so a task-list drop still schedules', async (_, endElsewhere) => {
    const view = await renderDayList(
      { tasks: [first, second, third, backlog] },
      { focusDate: at(0), beside: <DragProbe /> },
    );
    fireEvent.dragStart(row('Segunda'), { dataTransfer: dataTransfer() });
    await act(async () => {
      endElsewhere(view);
      await new Promise((settle) => setTimeout(settle, 0));
    });
    expect(
      screen.queryAllByTestId('day-list-row').filter((el) => el.classList.contains('opacity-40')),
    ).toEqual([]);

    act(() => drag.setDraggingTask(draggingTaskFrom(backlog)));
    expect(dragOver(row('Terceira'), 'lower')).toBe(true);
    fireEvent.drop(row('Terceira'), { dataTransfer: dataTransfer() });
    await waitFor(() =>
      expect(view.backend.changes().filter((request) => request.method === 'POST')).toEqual([
        {
          method: 'POST',
          url: '/schedules',
          body: {
            taskId: backlog.id,
            startTime: at(11, 30).toISOString(),
            endTime: at(11, 50).toISOString(),
          },
        },
      ]),
    );
  });
});
