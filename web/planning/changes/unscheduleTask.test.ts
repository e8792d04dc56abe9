import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeSchedule } from '../testing/records';
import { unscheduleTaskSteps } from './unscheduleTask';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const block = makeSchedule('s1', new Date('2026-03-02T09:00:00.000Z'), new Date('2026-03-02T09:30:00.000Z'));

describe('unscheduleTaskSteps', () => {
  it.each<[string, string | undefined, string]>([
    ["the block's own id", undefined, 's1'],
    ['the id a drag picked up', 's1-dragged', 's1-dragged'],
  ])('sends %s', async (_case, pickedUp, sent) => {
    const log: Call[] = [];
    recordingServices(log);
    expect(await walkSteps(log, unscheduleTaskSteps(recordingStore(log), 't1', block, pickedUp))).toEqual({
      applied: [['applyScheduleOnTask', 't1', null]],
      requested: [['scheduleService.deleteSchedule', sent]],
      kept: [],
      reverted: [['applyScheduleOnTask', 't1', block]],
    });
  });
});
