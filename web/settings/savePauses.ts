// Saving the dialog's pauses against the routines loaded when it opened. Every request that
// succeeds is reported as it lands, so that a save failing part-way leaves the dialog knowing
// what the backend already holds and a retry sends only the rest.
import axios from 'axios';
import { pauseRoutineFields, type PauseDraft } from '../account/pauses';
import { routineService, type Routine } from '../account/routineService';
import { resolvePauseNames, sameWeekdays } from './pauseNames';

export interface SettingsPause extends PauseDraft {
  /** The stored routine's id; none for a pause added in the dialog. */
  id?: string;
  /** Tells the rows apart while requests are under way. */
  key: number;
}

export interface SaveProgress {
  deleted: (id: string) => void;
  created: (key: number, routine: Routine) => void;
  updated: (routine: Routine) => void;
}

let nextKey = 1;
export const newPauseKey = () => nextKey++;

function isNotFound(failure: unknown): boolean {
  return axios.isAxiosError(failure) && failure.response?.status === 404;
}

function differs(stored: Routine, pause: PauseDraft, name: string): boolean {
  return (
    stored.name !== name ||
    stored.startTime !== pause.startTime ||
    stored.endTime !== pause.endTime ||
    !sameWeekdays(stored.daysOfWeek, pause.daysOfWeek)
  );
}

export async function savePauses(
  pauses: readonly SettingsPause[],
  storedPauses: readonly Routine[],
  progress: SaveProgress,
): Promise<void> {
  const names = resolvePauseNames(pauses.map((pause) => pause.name));
  const kept = new Set(pauses.flatMap((pause) => (pause.id ? [pause.id] : [])));

  // All deletions together; one already gone counts as done.
  const deletions = await Promise.allSettled(
    storedPauses
      .filter((routine) => !kept.has(routine.id))
      .map(async (routine) => {
        try {
          await routineService.remove(routine.id);
        } catch (failure) {
          if (!isNotFound(failure)) throw failure;
        }
        progress.deleted(routine.id);
      }),
  );
  const refused = deletions.find((outcome) => outcome.status === 'rejected');
  if (refused) throw refused.reason;

  for (const [index, pause] of pauses.entries()) {
    const name = names[index] ?? pause.name;
    if (!pause.id) {
      progress.created(pause.key, await routineService.create(pauseRoutineFields(pause, name)));
      continue;
    }
    const stored = storedPauses.find((routine) => routine.id === pause.id);
    if (stored && differs(stored, pause, name)) {
      progress.updated(await routineService.update(pause.id, pauseRoutineFields(pause, name)));
    }
  }
}
