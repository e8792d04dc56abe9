import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeSchedule, makeTask } from '../testing/records';
import { moveTaskScheduleSteps } from './moveTaskSchedule';
import { recordingServices, recordingStore, walkSteps, type Call } from './testing/walkSteps';

afterEach(() => vi.restoreAllMocks());

const at = (time: string) => new Date(`2026-03-02T${time}:00.000Z`);
const schedule = makeSchedule('s1', at('09:00'), at('09:30'));
const task = makeTask({ id: 't1', title: 'Ler', estimate: 30, schedule });
const moved = { ...schedule, startDate: at('10:00').toISOString(), endDate: at('10:45').toISOString() };
const sentDates = [
  'scheduleService.updateScheduleDates',
  's1',
  { startDate: moved.startDate, endDate: moved.endDate },
];

describe('moveTaskScheduleSteps', () => {
  it.each<[string, number | undefined, string[], Call[], Call[], Call[]]>([
    [
      'a move sends the dates alone',
      undefined,
      [],
      [['applyScheduleOnTask', 't1', moved]],
      [sentDates as Call],
      [['applyScheduleOnTask', 't1', schedule]],
    ],
    [
      'a resize to the same length sends the dates alone',
      30,
      [],
      [['applyScheduleOnTask', 't1', moved]],
      [sentDates as Call],
      [['applyScheduleOnTask', 't1', schedule]],
    ],
    [
      'a resize to a new length sends the dates, then the estimate',
      45,
      [],
      [
        ['applyScheduleOnTask', 't1', moved],
        ['applyTaskPatch', 't1', { estimate: 45 }],
      ],
      [sentDates as Call, ['taskService.updateTask', 't1', { estimate: 45 }]],
      [
        ['applyScheduleOnTask', 't1', schedule],
        ['applyTaskPatch', 't1', { estimate: 30 }],
      ],
    ],
    [
      'refused dates send no estimate',
      45,
      ['scheduleService.updateScheduleDates'],
      [
        ['applyScheduleOnTask', 't1', moved],
        ['applyTaskPatch', 't1', { estimate: 45 }],
      ],
      [sentDates as Call],
      [
        ['applyScheduleOnTask', 't1', schedule],
        ['applyTaskPatch', 't1', { estimate: 30 }],
      ],
    ],
  ])('%s', async (_case, estimate, failing, applied, requested, reverted) => {
    const log: Call[] = [];
    recordingServices(log, {}, failing);
    const steps = moveTaskScheduleSteps(
      recordingStore(log),
      task,
      schedule,
      at('10:00'),
      at('10:45'),
      estimate,
    );
    expect(await walkSteps(log, steps)).toEqual({ applied, requested, kept: [], reverted });
  });
});
