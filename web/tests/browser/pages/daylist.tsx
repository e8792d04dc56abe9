// The day list in a window-sized scrolling area, as the main screen shows it. The scenario's
// options give the focus day (`focusDate`, YYYY-MM-DD, default today), `dayCount` (1 or 3) and
// `withTaskList` (the task list beside it, as the main screen's list mode has it).
import { useMemo } from 'react';
import { buildCalendarEvents } from '../../../planning/calendar/calendarEvent';
import { parseLocalIsoDate } from '../../../planning/calendar/days';
import { useCalendarData } from '../../../planning/data/CalendarDataProvider';
import { DayListOverStore } from '../../../planning/daylist/testing/DayListOverStore';
import { TaskList } from '../../../planning/tasklist/TaskList';
import { mountHarness } from './mountHarness';

function TaskListBeside() {
  const { tasks, schedulesWithoutTasks, googleEvents, categories, refetchTasks } = useCalendarData();
  const events = useMemo(
    () => buildCalendarEvents({ tasks, schedulesWithoutTasks, googleEvents, categories }),
    [tasks, schedulesWithoutTasks, googleEvents, categories],
  );
  return <TaskList events={events} allTasks={tasks} selectedDate={new Date()} onRefetch={refetchTasks} />;
}

mountHarness(({ options = {} }) => {
  const focusDate = typeof options.focusDate === 'string' ? parseLocalIsoDate(options.focusDate) : null;
  const list = (
    <DayListOverStore focusDate={focusDate ?? new Date()} dayCount={options.dayCount === 3 ? 3 : 1} />
  );
  return options.withTaskList ? (
    <div className="flex h-screen text-gray-200">
      <TaskListBeside />
      <div className="min-w-0 flex-1">{list}</div>
    </div>
  ) : (
    <div className="h-screen text-gray-200">{list}</div>
  );
});
