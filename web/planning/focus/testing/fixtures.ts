// Small builders for the focus tests: a calendar event and an active-task record.
import type { CalendarEvent } from '../../calendar/calendarEvent';
import type { ActiveTaskData } from '../activeTask';

export function calendarEvent(start: Date, end: Date, overrides: Partial<CalendarEvent> = {}): CalendarEvent {
  return {
    id: 't1',
    title: 'Proposta',
    start,
    end,
    type: 'Trabalho',
    categoryId: 'c1',
    categoryColor: 'teal',
    status: 'ToDo',
    taskType: 'standard',
    ...overrides,
  };
}

export function activeTask(overrides: Partial<ActiveTaskData> = {}): ActiveTaskData {
  return {
    id: 't1',
    title: 'Proposta',
    time_remaining: 25,
    progress: 0,
    event_type: 'Trabalho',
    category_id: 'c1',
    category_color: 'teal',
    start_time: '2026-12-16T13:00:00.000Z',
    end_time: '2026-12-16T13:25:00.000Z',
    total_duration: 25,
    paused: false,
    remaining_ms: 25 * 60_000,
    status: 'ToDo',
    ...overrides,
  };
}
