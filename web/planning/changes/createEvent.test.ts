import { afterEach, expect, it, vi } from 'vitest';
import { standaloneEvent } from '../calendar/testing/plannerFixtures';
import { createEventSteps } from './createEvent';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

it('createEventSteps shows a temporary event, sends its fields and swaps in the answer', async () => {
  const start = new Date('2026-03-02T09:00:00.000Z');
  const end = new Date('2026-03-02T10:00:00.000Z');
  const temporary = { ...standaloneEvent('temp-1', start, end), title: 'Dentista', type: 'Saúde' };
  const saved = standaloneEvent('e9', start, end, { title: 'Dentista', type: 'Saúde' });
  const log: Call[] = [];
  recordingServices(log, { 'scheduleService.createSchedule': saved });
  expect(await walkSteps(log, createEventSteps(recordingStore(log), temporary))).toEqual({
    applied: [['addStandaloneSchedule', temporary]],
    requested: [
      [
        'scheduleService.createSchedule',
        { title: 'Dentista', type: 'Saúde', startTime: start.toISOString(), endTime: end.toISOString() },
      ],
    ],
    kept: [
      ['removeStandaloneSchedule', 'temp-1'],
      ['addStandaloneSchedule', saved],
    ],
    reverted: [['removeStandaloneSchedule', 'temp-1']],
  });
});
