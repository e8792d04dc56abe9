// The day typed into the schedule menu's date field ("yyyy-mm-dd"), at 00:00 local time.
export function parseScheduleDate(value: string): Date | null {
  const parts = value.split('-');
  if (parts.length !== 3) return null;
  const [year, month, day] = parts.map((part) => Number.parseInt(part, 10));
  if (!year || !month || !day) return null;
  return new Date(year, month - 1, day);
}
