// The week grid with its host in a window-sized scrolling area, as the main screen shows it, with
// the Google events of the visible days. The scenario's options give the focus day (`focusDate`,
// YYYY-MM-DD, default today), `dayCount` (1, 3, 5 or 7) and `taskList` (the task list beside the
// grid, as the drag source of the main screen).
import { useCallback, useState } from 'react';
import { endOfDay, parseLocalIsoDate, startOfDay } from '../../../planning/calendar/days';
import { CalendarOverStore } from '../../../planning/calendar/testing/CalendarOverStore';
import { useGoogleCalendar, type GoogleCalendarRange } from '../../../planning/data/useGoogleCalendar';
import { mountHarness } from './mountHarness';
import { TaskListOverStore } from '../../../planning/tasklist/testing/TaskListOverStore';

function WeekGridPage({
  focusDate,
  dayCount,
  taskList,
}: {
  focusDate?: Date;
  dayCount: number;
  taskList: boolean;
}) {
  const [range, setRange] = useState<GoogleCalendarRange>({});
  useGoogleCalendar(range);
  const onWeekChange = useCallback((first: Date, last: Date) => {
    setRange({ startDate: startOfDay(first), endDate: endOfDay(last) });
  }, []);
  return (
    <div className="flex h-screen">
      {taskList ? <TaskListOverStore /> : null}
      <div className="min-w-0 flex-1 overflow-y-auto p-4 text-gray-200">
        <CalendarOverStore focusDate={focusDate} dayCount={dayCount} onWeekChange={onWeekChange} />
      </div>
    </div>
  );
}

mountHarness(({ options = {} }) => {
  const focusDate = typeof options.focusDate === 'string' ? parseLocalIsoDate(options.focusDate) : null;
  const dayCount = [1, 3, 5, 7].includes(Number(options.dayCount)) ? Number(options.dayCount) : 7;
  return (
    <WeekGridPage
      focusDate={focusDate ?? undefined}
      dayCount={dayCount}
      taskList={options.taskList === true}
    />
  );
});
