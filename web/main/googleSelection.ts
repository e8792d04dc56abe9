// The rules of the Google calendar choice: what is chosen, whether it differs from what is
// stored, and how the footer counts it.
import type { GoogleCalendar } from '../planning/data/records';

export function storedSelection(calendars: readonly GoogleCalendar[]): Set<string> {
  return new Set(calendars.filter((calendar) => calendar.isSelected).map((calendar) => calendar.id));
}

/** The choice differs from the stored flags: another size, or a chosen id not flagged. */
export function isSelectionDirty(
  calendars: readonly GoogleCalendar[],
  selected: ReadonlySet<string>,
): boolean {
  const stored = storedSelection(calendars);
  if (stored.size !== selected.size) return true;
  for (const id of selected) if (!stored.has(id)) return true;
  return false;
}

/** A new set with the id added or removed; a newly added id goes last. */
export function toggled(selected: ReadonlySet<string>, id: string): Set<string> {
  const next = new Set(selected);
  if (!next.delete(id)) next.add(id);
  return next;
}

export function selectionSummary(chosen: number, total: number): string {
  return `${chosen} de ${total} selecionada${total === 1 ? '' : 's'}`;
}

/** The listed calendars flagged as the saved choice says. */
export function withSavedSelection(
  calendars: readonly GoogleCalendar[],
  selected: ReadonlySet<string>,
): GoogleCalendar[] {
  return calendars.map((calendar) => ({ ...calendar, isSelected: selected.has(calendar.id) }));
}
