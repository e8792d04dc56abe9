import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../calendar/calendarEvent';
import { visibleDays } from '../calendar/days';
import { clockView } from './clockView';
import { groupVisibleDays } from './dayGroups';

const at = (hour: number, minute = 0, day = 16) => new Date(2026, 11, day, hour, minute).getTime();
const task = (id: string, start: number, end: number, extra: Partial<CalendarEvent> = {}): CalendarEvent => ({
  id,
  title: id,
  start: new Date(start),
  end: new Date(end),
  type: 'Geral',
  status: 'ToDo',
  taskType: 'standard',
  ...extra,
});

const events = [
  task('reunião', at(9), at(10)),
  task('feita', at(11), at(12), { status: 'Completed' }),
  // An event of the calendar, not a task: done once it has ended, never in focus.
  task('consulta', at(14), at(15), { taskType: undefined }),
];
const groups = groupVisibleDays(events, visibleDays(new Date(2026, 11, 16), 1));

describe('clockView', () => {
  it.each([
    ['before anything', at(8), at(8, 59), true],
    ['a task coming into focus', at(8, 59), at(9), false],
    ['while a task runs', at(9, 1), at(9, 59), true],
    ['a task running out', at(9, 59), at(10), false],
    ['a completed task, whatever the time', at(10, 30), at(12, 30), true],
    ['an event ending', at(14, 30), at(15), false],
    ['the evening', at(15), at(23, 59), true],
    ['midnight', at(23, 59), at(0, 0, 17), false],
  ])('%s: same view %s', (_, from, to, same) => {
    expect(clockView(groups, from) === clockView(groups, to)).toBe(same);
  });
});
