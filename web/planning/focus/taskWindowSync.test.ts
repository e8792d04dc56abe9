import { describe, expect, it } from 'vitest';
import type { CurrentEventInfo } from './currentEvent';
import { syncedActiveTask } from './taskWindowSync';
import { activeTask, calendarEvent } from './testing/fixtures';

const running: CurrentEventInfo = {
  event: calendarEvent(new Date('2026-12-16T13:00:00.000Z'), new Date('2026-12-16T13:50:00.000Z'), {
    title: 'Proposta final',
    type: 'Escrita',
    categoryId: 'c2',
    categoryColor: 'pink',
  }),
  timeRemaining: 30,
  progress: 40,
};

describe('syncedActiveTask', () => {
  it('keeps a paused timer of the same task and changes only what the event shows', () => {
    const paused = activeTask({ paused: true, remaining_ms: 250_000, end_time: '2026-12-16T13:25:00.000Z' });
    expect(syncedActiveTask(paused, running)).toEqual({
      ...paused,
      title: 'Proposta final',
      progress: 40,
      event_type: 'Escrita',
      category_id: 'c2',
      category_color: 'pink',
    });
  });

  it('keeps the completion of the same task', () => {
    const completed = activeTask({
      status: 'Completed',
      progress: 100,
      completed_at: '2026-12-16T13:10:00.000Z',
    });
    expect(syncedActiveTask(completed, running)).toMatchObject({
      status: 'Completed',
      completed_at: '2026-12-16T13:10:00.000Z',
      progress: 40,
    });
  });

  it.each([
    ['another task', activeTask({ id: 'other', paused: true, status: 'Completed' })],
    ['no record', null],
  ])('gives %s the calendar block as a fresh timer, without a status', (_name, stored) => {
    const synced = syncedActiveTask(stored, running);
    expect(synced).toEqual({
      id: 't1',
      title: 'Proposta final',
      progress: 40,
      event_type: 'Escrita',
      category_id: 'c2',
      category_color: 'pink',
      time_remaining: 30,
      start_time: '2026-12-16T13:00:00.000Z',
      end_time: '2026-12-16T13:50:00.000Z',
      total_duration: 50,
      paused: false,
      remaining_ms: 50 * 60_000,
    });
  });

  it('writes null for an event without a category', () => {
    const google = {
      ...running,
      event: { ...running.event, categoryId: undefined, categoryColor: undefined },
    };
    expect(syncedActiveTask(null, google)).toMatchObject({ category_id: null, category_color: null });
  });
});
