// A free-standing event made on the page: shown with a temporary record, which the backend's
// answer replaces.
import type { Schedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function createEventSteps(
  store: Pick<ChangeStore, 'addStandaloneSchedule' | 'removeStandaloneSchedule'>,
  temporary: Schedule & { title: string; type: string },
): ChangeSteps<Schedule> {
  return {
    apply: () => store.addStandaloneSchedule(temporary),
    revert: () => store.removeStandaloneSchedule(temporary.id),
    request: () =>
      scheduleService.createSchedule({
        title: temporary.title,
        type: temporary.type,
        startTime: temporary.startDate,
        endTime: temporary.endDate,
      }),
    onSuccess: (answer) => {
      store.removeStandaloneSchedule(temporary.id);
      store.addStandaloneSchedule(answer);
    },
  };
}
