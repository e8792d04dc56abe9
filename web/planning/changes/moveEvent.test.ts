import { afterEach, expect, it, vi } from 'vitest';
import { moveEventSteps } from './moveEvent';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

it('moveEventSteps shows and sends the new dates and puts back the stored ones', async () => {
  const log: Call[] = [];
  recordingServices(log);
  const event = { id: 'e1', startDate: '2026-03-02T09:00:00.000Z', endDate: '2026-03-02T10:00:00.000Z' };
  const dates = { startDate: '2026-03-03T14:00:00.000Z', endDate: '2026-03-03T15:30:00.000Z' };
  const steps = moveEventSteps(
    recordingStore(log),
    event,
    new Date(dates.startDate),
    new Date(dates.endDate),
  );
  expect(await walkSteps(log, steps)).toEqual({
    applied: [['applyStandaloneSchedulePatch', 'e1', dates]],
    requested: [['scheduleService.updateScheduleDates', 'e1', dates]],
    kept: [],
    reverted: [
      ['applyStandaloneSchedulePatch', 'e1', { startDate: event.startDate, endDate: event.endDate }],
    ],
  });
});
