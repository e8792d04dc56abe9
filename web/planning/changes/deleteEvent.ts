// Deletes a free-standing event. It is sent even when the store no longer lists it; then there
// is nothing to take out or put back.
import type { Schedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function deleteEventSteps(
  store: Pick<ChangeStore, 'removeStandaloneSchedule' | 'addStandaloneSchedule'>,
  eventId: string,
  stored: Schedule | undefined,
): ChangeSteps<void> {
  return {
    apply: () => store.removeStandaloneSchedule(eventId),
    revert: () => {
      if (stored) store.addStandaloneSchedule(stored);
    },
    request: () => scheduleService.deleteSchedule(eventId),
  };
}
