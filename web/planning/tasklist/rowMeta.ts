// The small texts under a task row's title: its start and its length.
import { formatDuration, QUICK_TASK_MINUTES } from '../../shell/kit/duration';
import type { TaskListRow } from './taskListRows';

const time = new Intl.DateTimeFormat('pt-BR', { hour: '2-digit', minute: '2-digit' });
const date = new Intl.DateTimeFormat('pt-BR', { day: '2-digit', month: '2-digit', year: '2-digit' });

export function rowLengthMinutes(row: Pick<TaskListRow, 'start' | 'end'>): number {
  return Math.round((row.end.getTime() - row.start.getTime()) / 60_000);
}

/** "5 min" for a quick task, else its length, as "45min". */
export function durationLabel(row: Pick<TaskListRow, 'start' | 'end' | 'taskType'>): string {
  return row.taskType === 'quick' ? formatDuration(QUICK_TASK_MINUTES) : `${rowLengthMinutes(row)}min`;
}

/** The start as a time on the selected day, else as a date. */
export function startLabel(start: Date, selectedDate: Date): string {
  const sameDay =
    start.getFullYear() === selectedDate.getFullYear() &&
    start.getMonth() === selectedDate.getMonth() &&
    start.getDate() === selectedDate.getDate();
  return sameDay ? time.format(start) : date.format(start);
}
