import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import type { DayWindow } from '../calendar/findFreeSlot';
import { scheduleTaskOnDaySteps } from './scheduleTaskOnDay';
import { recordingServices, recordingStore, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const day = (hours: number, minutes = 0) => new Date(2030, 0, 7, hours, minutes);
const busy = (start: Date, end: Date): CalendarEvent => ({
  id: 'busy',
  title: 'Reunião',
  start,
  end,
  type: 'Trabalho',
  status: 'ToDo',
});

describe('scheduleTaskOnDaySteps', () => {
  it.each<[string, number, CalendarEvent[], DayWindow, Date, Date]>([
    ['the day window opens with its estimate', 45, [], {}, day(8), day(8, 45)],
    ['a task without an estimate takes a quarter of an hour', 0, [], {}, day(8), day(8, 15)],
    [
      'an event at the start pushes it past its end',
      30,
      [busy(day(8), day(9, 10))],
      {},
      day(9, 15),
      day(9, 45),
    ],
    ["the user's own day window", 30, [], { startTime: '10:30', endTime: '18:00' }, day(10, 30), day(11)],
  ])('%s', async (_case, estimate, events, dayWindow, start, end) => {
    const log: Call[] = [];
    recordingServices(log);
    const steps = scheduleTaskOnDaySteps(
      recordingStore(log),
      { id: 't1', categoryId: 'c1', estimate },
      day(0),
      events,
      dayWindow,
    );
    steps.apply();
    expect(log[0]).toEqual([
      'applyScheduleOnTask',
      't1',
      expect.objectContaining({
        startDate: start.toISOString(),
        endDate: end.toISOString(),
        categoryId: 'c1',
      }),
    ]);
    await steps.request();
    expect(log[1]).toEqual([
      'scheduleService.createSchedule',
      { taskId: 't1', startTime: start.toISOString(), endTime: end.toISOString() },
    ]);
  });
});
