// What every change hands to the optimistic runner: how it shows in the store, how it is put
// back, what it sends and what it keeps of the answer. The view adds its error text and reload.
import type { CalendarDataValue } from '../data/CalendarDataProvider';
import type { OptimisticUpdate } from '../data/optimistic';

export type ChangeSteps<T> = Pick<OptimisticUpdate<T>, 'apply' | 'revert' | 'request' | 'onSuccess'>;

/** The store's mutators a change may call; each change names the few it needs. */
export type ChangeStore = Pick<
  CalendarDataValue,
  | 'applyCategoryPatch'
  | 'applyCategoryInsert'
  | 'applyDefaultCategory'
  | 'replaceCategoryId'
  | 'removeCategoryLocal'
  | 'applyTaskPatch'
  | 'addTaskLocal'
  | 'removeTaskLocal'
  | 'replaceTaskId'
  | 'applyScheduleOnTask'
  | 'addStandaloneSchedule'
  | 'applyStandaloneSchedulePatch'
  | 'removeStandaloneSchedule'
>;
