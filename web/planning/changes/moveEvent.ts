// New dates for a free-standing event.
import type { Schedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function moveEventSteps(
  store: Pick<ChangeStore, 'applyStandaloneSchedulePatch'>,
  event: Pick<Schedule, 'id' | 'startDate' | 'endDate'>,
  start: Date,
  end: Date,
): ChangeSteps<void> {
  const dates = { startDate: start.toISOString(), endDate: end.toISOString() };
  return {
    apply: () => store.applyStandaloneSchedulePatch(event.id, dates),
    revert: () =>
      store.applyStandaloneSchedulePatch(event.id, { startDate: event.startDate, endDate: event.endDate }),
    request: () => scheduleService.updateScheduleDates(event.id, dates),
  };
}
