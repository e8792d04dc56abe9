import { afterEach, describe, expect, it, vi } from 'vitest';
import { standaloneEvent } from '../calendar/testing/plannerFixtures';
import type { Schedule } from '../data/records';
import { deleteEventSteps } from './deleteEvent';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const stored = standaloneEvent(
  'e1',
  new Date('2026-03-02T09:00:00.000Z'),
  new Date('2026-03-02T10:00:00.000Z'),
);

describe('deleteEventSteps', () => {
  it.each<[string, Schedule | undefined, Call[]]>([
    ['a listed event is put back', stored, [['addStandaloneSchedule', stored]]],
    ['an event the store no longer lists is still sent, with nothing to put back', undefined, []],
  ])('%s', async (_case, listed, reverted) => {
    const log: Call[] = [];
    recordingServices(log);
    expect(await walkSteps(log, deleteEventSteps(recordingStore(log), 'e1', listed))).toEqual({
      applied: [['removeStandaloneSchedule', 'e1']],
      requested: [['scheduleService.deleteSchedule', 'e1']],
      kept: [],
      reverted,
    });
  });
});
