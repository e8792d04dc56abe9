// How the settings dialog names the pauses it saves, and when a pause's weekdays count as changed.
import type { Weekday } from '../shell/kit';

const BLANK_NAME = 'Pausa';

/** Blank names become "Pausa"; a name already given (in any case) gets " 2", " 3"… */
export function resolvePauseNames(names: readonly string[]): string[] {
  const given = new Set<string>();
  return names.map((typed) => {
    const base = typed.trim() || BLANK_NAME;
    let name = base;
    for (let counter = 2; given.has(name.toLowerCase()); counter++) name = `${base} ${counter}`;
    given.add(name.toLowerCase());
    return name;
  });
}

/** Equal lengths and every stored day in the new list: [1,2,3] and [3,2,1] are the same. */
export function sameWeekdays(stored: readonly Weekday[], next: readonly Weekday[]): boolean {
  return stored.length === next.length && stored.every((day) => next.includes(day));
}
