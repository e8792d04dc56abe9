import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { notificationService } from '../../shell/notifications/notificationService';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { calendarEvent } from './testing/fixtures';
import { useCurrentEvent } from './useCurrentEvent';

const at = (hours: number, minutes = 0, seconds = 0) => new Date(2026, 11, 16, hours, minutes, seconds);

let notify: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.useFakeTimers({ now: at(9, 59, 55) });
  notify = vi.spyOn(notificationService, 'notify').mockResolvedValue();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const first = calendarEvent(at(10), at(10, 30), { id: 'a', title: 'Ler' });
const second = calendarEvent(at(10, 30, 5), at(11), { id: 'b', title: 'Escrever' });

function track(events: CalendarEvent[]) {
  return renderHook(({ list }) => useCurrentEvent(list), { initialProps: { list: events } });
}

describe('useCurrentEvent', () => {
  it('finds the running event at mount without notifying, even when one runs', () => {
    vi.setSystemTime(at(10, 5));
    const { result } = track([first]);
    expect(result.current?.event.id).toBe('a');
    expect(notify).not.toHaveBeenCalled();
  });

  it('does not announce the running event when the list arrives after the screen opened', () => {
    vi.setSystemTime(at(10, 5));
    const { result, rerender } = track([]);
    rerender({ list: [first, second] });
    expect(result.current?.event.id).toBe('a');
    expect(notify).not.toHaveBeenCalled();
    vi.setSystemTime(at(10, 40));
    act(() => vi.advanceTimersByTime(10_000));
    expect(notify).toHaveBeenCalledWith({ title: 'Escrever', body: 'Agora às 10:30' });
  });

  it('re-evaluates every 10 s and notifies once when a new event begins', () => {
    const { result } = track([first, second]);
    expect(result.current).toBeNull();
    act(() => vi.advanceTimersByTime(10_000));
    expect(result.current?.event.id).toBe('a');
    expect(notify).toHaveBeenCalledWith({ title: 'Ler', body: 'Agora às 10:00' });
    // Staying current through many evaluations notifies no more.
    act(() => vi.advanceTimersByTime(20 * 60_000));
    expect(notify).toHaveBeenCalledTimes(1);
    expect(result.current?.progress).toBe(67);
  });

  it('notifies again for the same event after a stretch with nothing running', () => {
    const { result, rerender } = track([first]);
    act(() => vi.advanceTimersByTime(10_000));
    expect(notify).toHaveBeenCalledTimes(1);
    rerender({ list: [] });
    expect(result.current).toBeNull();
    rerender({ list: [first] });
    expect(notify).toHaveBeenCalledTimes(2);
  });

  it('evaluates at once on a new list and starts the 10 s period again', () => {
    vi.setSystemTime(at(10, 5));
    const { result, rerender } = track([first]);
    act(() => vi.advanceTimersByTime(6_000));
    rerender({ list: [{ ...first, status: 'Completed' }, second] });
    expect(result.current).toBeNull();
    vi.setSystemTime(at(10, 31));
    act(() => vi.advanceTimersByTime(9_000));
    expect(result.current).toBeNull();
    act(() => vi.advanceTimersByTime(1_000));
    expect(result.current?.event.id).toBe('b');
  });
});
