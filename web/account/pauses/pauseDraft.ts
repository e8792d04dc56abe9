// An editable pause (a "blocked" routine), as the onboarding and the settings dialog edit it.
import type { Weekday } from '../../shell/kit';
import type { RoutineFields } from '../routineService';

export interface PauseDraft {
  /** May be empty; sent as typed unless the caller names it. */
  name: string;
  startTime: string;
  endTime: string;
  /** 0 = Sunday .. 6; empty means every day. */
  daysOfWeek: Weekday[];
}

/** A pause added with "+ Adicionar pausa". */
export function newPauseDraft(): PauseDraft {
  return { name: '', startTime: '14:00', endTime: '14:30', daysOfWeek: [] };
}

export function pauseRoutineFields(pause: PauseDraft, name: string = pause.name): RoutineFields {
  return {
    name,
    startTime: pause.startTime,
    endTime: pause.endTime,
    kind: 'blocked',
    daysOfWeek: [...pause.daysOfWeek],
  };
}
