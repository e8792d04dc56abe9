import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TaskDragProvider, useTaskDrag } from '../drag/TaskDragProvider';
import type { CalendarEvent } from './calendarEvent';
import type { EventPatch } from './useEventDragResize';
import { WeeklyCalendar, type WeeklyCalendarProps } from './WeeklyCalendar';
import { ToastProvider } from '../../shell/toast';
import type { ScrollViewport } from '../../shell/kit/useWindowedRows';

// Each non-Google block resolves its colours once per drawing: counting the calls counts drawings.
const drawings = vi.hoisted(() => new Map<string, number>());
vi.mock('../categories/palette', async (original) => {
  const actual = await original<typeof import('../categories/palette')>();
  return {
    ...actual,
    resolveCategoryPalette: (id?: string | null, name?: string | null, color?: string | null) => {
      if (name) drawings.set(name, (drawings.get(name) ?? 0) + 1);
      return actual.resolveCategoryPalette(id, name, color);
    },
  };
});

const dec = (day: number, hours = 0, minutes = 0) => new Date(2026, 11, day, hours, minutes);

function block(id: string, start: Date, end: Date, extra: Partial<CalendarEvent> = {}): CalendarEvent {
  return {
    id,
    title: `Bloco ${id}`,
    start,
    end,
    type: `type-${id}`,
    status: 'ToDo',
    taskType: 'standard',
    ...extra,
  };
}

/** A host that patches its list like the main screen, so blocks follow the pointer. */
function Host({ initial, ...props }: { initial: CalendarEvent[] } & WeeklyCalendarProps) {
  const [events, setEvents] = useState(initial);
  const onEventUpdate = (id: string, patch: EventPatch) => {
    props.onEventUpdate?.(id, patch);
    setEvents((list) => list.map((event) => (event.id === id ? { ...event, ...patch } : event)));
  };
  return (
    <ToastProvider>
      <TaskDragProvider>
        <WeeklyCalendar focusDate={dec(16)} {...props} events={events} onEventUpdate={onEventUpdate} />
      </TaskDragProvider>
    </ToastProvider>
  );
}

const blockOf = (id: string) => document.querySelector(`[data-event-id="${id}"]`) as HTMLElement;
const calendarRoot = () => document.querySelector('[data-day-count]') as HTMLElement;

function press(id: string, x = 100, y = 100, target: HTMLElement = blockOf(id)) {
  fireEvent.mouseDown(target, { clientX: x, clientY: y });
}
function moveTo(x: number, y: number) {
  fireEvent.mouseMove(calendarRoot(), { clientX: x, clientY: y });
}
function release(x: number, y: number, id?: string) {
  fireEvent.mouseUp(calendarRoot(), { clientX: x, clientY: y });
  if (id) fireEvent.click(blockOf(id), { clientX: x, clientY: y });
}

// Each test draws the whole grid or store; a busy machine needs more than the default time.
vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => {
  vi.useFakeTimers({ now: dec(16, 12), toFake: ['Date'] });
  drawings.clear();
  // 7 columns of 100 px beside the 56 px hour column.
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue(
    DOMRect.fromRect({ x: 0, y: 0, width: 756, height: 1728 }),
  );
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('WeeklyCalendar: moving and resizing', () => {
  it('moves a block 72 px (an hour of the grid) down and one column right, then reports the patched event', () => {
    const onEventUpdate = vi.fn();
    const onEventDragEnd = vi.fn();
    render(
      <Host
        initial={[block('a', dec(16, 9), dec(16, 10))]}
        onEventUpdate={onEventUpdate}
        onEventDragEnd={onEventDragEnd}
      />,
    );
    press('a');
    moveTo(200, 172);
    expect(onEventUpdate).toHaveBeenLastCalledWith('a', { start: dec(17, 10), end: dec(17, 11) });
    expect(blockOf('a')).toHaveTextContent('17/12 10:00 - 11:00');
    release(200, 172, 'a');
    expect(onEventDragEnd).toHaveBeenCalledWith(
      'a',
      expect.objectContaining({ start: dec(17, 10), end: dec(17, 11) }),
    );
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('reports the times reached even when a reload puts the stored ones back during the move', () => {
    const onEventDragEnd = vi.fn();
    const initial = [block('a', dec(16, 9), dec(16, 10))];
    function ReloadingHost() {
      const [events, setEvents] = useState(initial);
      const onEventUpdate = (id: string, patch: EventPatch) =>
        setEvents((list) => list.map((event) => (event.id === id ? { ...event, ...patch } : event)));
      return (
        <TaskDragProvider>
          <button type="button" onClick={() => setEvents(initial.map((event) => ({ ...event })))}>
            recarregar
          </button>
          <WeeklyCalendar
            focusDate={dec(16)}
            events={events}
            onEventUpdate={onEventUpdate}
            onEventDragEnd={onEventDragEnd}
          />
        </TaskDragProvider>
      );
    }
    render(<ReloadingHost />);
    press('a');
    moveTo(200, 172);
    fireEvent.click(screen.getByText('recarregar'));
    release(200, 172);
    expect(onEventDragEnd).toHaveBeenCalledWith(
      'a',
      expect.objectContaining({ start: dec(17, 10), end: dec(17, 11) }),
    );
  });

  it('still reports an unmoved press', () => {
    const onEventDragEnd = vi.fn();
    render(<Host initial={[block('a', dec(16, 9), dec(16, 10))]} onEventDragEnd={onEventDragEnd} />);
    press('a');
    release(100, 100);
    expect(onEventDragEnd).toHaveBeenLastCalledWith('a', expect.objectContaining({ start: dec(16, 9) }));
  });

  it.each([
    ['2 px down stays put', 102, dec(16, 9)],
    ['2 px up stays put', 98, dec(16, 9)],
    ['3 px down, half a step, is 5 minutes later', 103, dec(16, 9, 5)],
  ])('a click with jitter opens the menu: %s', (_name, y, start) => {
    const onEventDragEnd = vi.fn();
    render(<Host initial={[block('a', dec(16, 9), dec(16, 10))]} onEventDragEnd={onEventDragEnd} />);
    press('a');
    moveTo(100, y);
    release(100, y, 'a');
    expect(onEventDragEnd).toHaveBeenLastCalledWith('a', expect.objectContaining({ start }));
    expect(screen.getByRole('menu')).toBeInTheDocument();
  });

  it('keeps a resize at its last valid place when the edge passes the other one', () => {
    const onEventUpdate = vi.fn();
    render(<Host initial={[block('a', dec(16, 9), dec(16, 10))]} onEventUpdate={onEventUpdate} />);
    // The card's top strip: its first 4 px.
    vi.spyOn(blockOf('a'), 'getBoundingClientRect').mockReturnValue(new DOMRect(60, 98, 120, 72));
    press('a', 100, 100);
    moveTo(100, 136);
    moveTo(100, 172);
    moveTo(100, 240);
    expect(onEventUpdate.mock.calls).toEqual([['a', { start: dec(16, 9, 30) }]]);
  });

  it.each([
    ['a Google event', block('g', dec(16, 9), dec(16, 10), { isGoogleEvent: true, taskType: undefined })],
    ['a block still waiting for its id', block('temp-1', dec(16, 9), dec(16, 10))],
  ])('does not move %s, and a click opens its menu', (_name, event) => {
    const onEventUpdate = vi.fn();
    const onEventDragEnd = vi.fn();
    render(<Host initial={[event]} onEventUpdate={onEventUpdate} onEventDragEnd={onEventDragEnd} />);
    press(event.id);
    moveTo(100, 160);
    release(100, 160, event.id);
    expect(onEventUpdate).not.toHaveBeenCalled();
    expect(onEventDragEnd).not.toHaveBeenCalled();
    expect(screen.getByRole('menu')).toBeInTheDocument();
  });

  it('redraws only the moved block while it moves', () => {
    const events = [
      block('moved', dec(16, 9), dec(16, 10)),
      block('beside', dec(16, 14), dec(16, 15)),
      block('elsewhere', dec(18, 9), dec(18, 10)),
    ];
    render(<Host initial={events} />);
    drawings.clear();
    press('moved');
    moveTo(100, 124);
    moveTo(100, 148);
    expect(drawings.get('type-moved')).toBeGreaterThanOrEqual(2);
    expect(drawings.get('type-beside') ?? 0).toBe(0);
    expect(drawings.get('type-elsewhere') ?? 0).toBe(0);
  });
});

/** A scrolling area showing `hours` hours of the grid from `fromHour`, which a test scrolls. */
function fakeArea(fromHour: number, hours = 4) {
  const listeners = new Set<() => void>();
  let top = fromHour * 72;
  const viewport: ScrollViewport = {
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    notify: () => listeners.forEach((listener) => listener()),
    view: () => ({ top, height: hours * 72 }),
    offsetOf: () => 0,
    rowHeight: (_, estimate) => estimate,
    measured: () => undefined,
  };
  const scrollTo = (hour: number) => {
    top = hour * 72;
    act(() => viewport.notify());
  };
  return { viewport, scrollTo };
}

describe('WeeklyCalendar: the hours drawn', () => {
  const early = block('early', dec(16, 2), dec(16, 3));
  const noon = block('noon', dec(16, 12), dec(16, 13));
  const evening = block('evening', dec(16, 20), dec(16, 21));
  const drawn = () =>
    [...document.querySelectorAll('[data-event-id]')].map((element) => element.getAttribute('data-event-id'));

  beforeEach(() => {
    // A grid on screen (jsdom lays nothing out).
    vi.spyOn(HTMLElement.prototype, 'getClientRects').mockReturnValue([
      new DOMRect(),
    ] as unknown as DOMRectList);
  });

  it('draws the blocks near the view, and those of the hours a scroll brings near', async () => {
    const area = fakeArea(11);
    render(<Host initial={[early, noon, evening]} viewport={area.viewport} />);
    await waitFor(() => expect(drawn()).toEqual(['noon']));
    area.scrollTo(18);
    expect(drawn()).toEqual(['evening']);
    area.scrollTo(0);
    expect(drawn()).toEqual(['early']);
  });

  it('draws the hours in view first, and the hour either side once that drawing is on screen', async () => {
    const area = fakeArea(11);
    render(
      <Host
        initial={[block('before', dec(16, 10), dec(16, 10, 30)), block('in view', dec(16, 12), dec(16, 13))]}
        viewport={area.viewport}
      />,
    );
    expect(drawn()).toEqual(['in view']);
    await waitFor(() => expect(drawn()).toEqual(['before', 'in view']));
  });

  it('draws a block reaching into the hours near the view from before them', async () => {
    const area = fakeArea(11);
    render(<Host initial={[block('long', dec(16, 6), dec(16, 10, 30))]} viewport={area.viewport} />);
    await waitFor(() => expect(drawn()).toEqual(['long']));
  });

  it('keeps the moving block drawn when it leaves those hours', () => {
    const onEventUpdate = vi.fn();
    const area = fakeArea(11);
    render(<Host initial={[noon]} viewport={area.viewport} onEventUpdate={onEventUpdate} />);
    press('noon', 100, 100);
    moveTo(100, 100 + 8 * 72);
    expect(onEventUpdate).toHaveBeenLastCalledWith('noon', { start: dec(16, 20), end: dec(16, 21) });
    expect(blockOf('noon')).not.toBeNull();
    // Dropped there, it is one of those hours' blocks again (a real pointer drops it in view).
    release(100, 100 + 8 * 72);
    expect(drawn()).toEqual([]);
  });

  it('draws every block in a page without layout', () => {
    vi.mocked(HTMLElement.prototype.getClientRects).mockReturnValue([] as unknown as DOMRectList);
    render(<Host initial={[early, noon, evening]} viewport={fakeArea(11).viewport} />);
    expect(drawn().sort()).toEqual(['early', 'evening', 'noon']);
  });
});

describe('WeeklyCalendar: selection', () => {
  it('a click on a slot selects 30 minutes and a drag backwards selects the range', () => {
    const onTimeRangeSelect = vi.fn();
    render(<Host initial={[]} onTimeRangeSelect={onTimeRangeSelect} />);
    const wednesday = document.querySelector(`[data-day="${dec(16).toDateString()}"]`) as HTMLElement;
    fireEvent.mouseDown(wednesday, { clientX: 300, clientY: 9 * 72 + 20 });
    release(300, 9 * 72 + 20);
    expect(onTimeRangeSelect).toHaveBeenLastCalledWith(dec(16, 9, 15), dec(16, 9, 45), { x: 300, y: 668 });
    fireEvent.mouseDown(wednesday, { clientX: 300, clientY: 10 * 72 + 20 });
    fireEvent.mouseMove(wednesday, { clientX: 300, clientY: 9 * 72 + 2 });
    release(300, 650);
    expect(onTimeRangeSelect).toHaveBeenLastCalledWith(dec(16, 9), dec(16, 10, 15), { x: 300, y: 650 });
  });
});

describe('WeeklyCalendar: now line and header', () => {
  it("draws the now line in today's column only when today is visible", () => {
    const { rerender } = render(<Host initial={[]} />);
    const line = document.querySelector('[data-current-time-line]') as HTMLElement;
    // Wednesday is the fourth of seven columns (jsdom folds the division into the factor).
    expect(line.style.left).toMatch(
      /^calc\(56px \+ (3 \* \(100% - 56px\) \/ 7|0\.4285714\d* \* \(100% - 56px\))\)$/,
    );
    expect(line).toHaveTextContent('12:00');
    rerender(<Host initial={[]} focusDate={dec(23)} />);
    expect(document.querySelector('[data-current-time-line]')).toBeNull();
  });

  it('moves the today pill and the now line to the next day at midnight', () => {
    vi.useFakeTimers({ now: new Date(2026, 11, 16, 23, 59, 50), toFake: ['Date', 'setInterval'] });
    render(<Host initial={[]} />);
    const pill = () => document.querySelector('[data-today]');
    expect(pill()).toHaveTextContent('qua16');
    act(() => vi.advanceTimersByTime(15_000));
    expect(pill()).toHaveTextContent('qui17');
    expect(document.querySelectorAll('[data-today]')).toHaveLength(1);
    expect(document.querySelector('[data-current-time-line]')).toHaveTextContent('00:00');
  });

  it('names the weekdays without the abbreviation dot and hides the header for one day', () => {
    const { rerender } = render(<Host initial={[]} />);
    expect(screen.getByText('qua')).toBeInTheDocument();
    rerender(<Host initial={[]} dayCount={1} />);
    expect(screen.queryByText('qua')).toBeNull();
  });
});

describe('WeeklyCalendar: the completion button', () => {
  it('toggles completion without starting a move or opening the menu', () => {
    const onToggleCompletion = vi.fn();
    const onEventDragEnd = vi.fn();
    render(
      <Host
        initial={[block('a', dec(16, 9), dec(16, 10), { status: 'Completed' })]}
        onToggleCompletion={onToggleCompletion}
        onEventDragEnd={onEventDragEnd}
      />,
    );
    const button = within(blockOf('a')).getByRole('button', { name: 'Desmarcar como concluída' });
    fireEvent.mouseDown(button);
    fireEvent.mouseUp(calendarRoot());
    fireEvent.click(button);
    expect(onToggleCompletion).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }));
    expect(onEventDragEnd).not.toHaveBeenCalled();
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

/** Starts the shared drag of a 45-minute task, as a task list row does on its drag start. */
function StartTaskDrag() {
  const { setDraggingTask } = useTaskDrag();
  return (
    <button
      type="button"
      onClick={() =>
        setDraggingTask({
          id: 'task-1',
          title: 'Ligar para o banco',
          categoryId: null,
          group: 'Casa',
          estimateMinutes: 45,
          scheduleId: null,
          scheduleDurationMs: null,
        })
      }
    >
      arrastar
    </button>
  );
}

describe('WeeklyCalendar: drops', () => {
  // WebKit takes the drop target from the enter event alone when the pointer has just entered it.
  it.each(['dragEnter', 'dragOver'] as const)('accepts a shared task on %s and previews it', (kind) => {
    render(
      <TaskDragProvider>
        <StartTaskDrag />
        <WeeklyCalendar focusDate={dec(16)} events={[]} />
      </TaskDragProvider>,
    );
    fireEvent.click(screen.getByText('arrastar'));
    const column = document.querySelector(`[data-day="${dec(16).toDateString()}"]`) as HTMLElement;
    const refused = fireEvent[kind](column, { dataTransfer: { dropEffect: 'none' } });
    expect(refused).toBe(false);
    expect(within(column).getByTestId('drop-preview')).toHaveTextContent('Ligar para o banco');
  });

  it('refuses a drag that carries no shared task', () => {
    render(<Host initial={[]} />);
    const column = document.querySelector(`[data-day="${dec(16).toDateString()}"]`) as HTMLElement;
    const over = new Event('dragover', { bubbles: true, cancelable: true });
    act(() => {
      column.dispatchEvent(over);
    });
    expect(over.defaultPrevented).toBe(false);
  });
});
