// The day list in a window-sized scrolling area, as the main screen shows it. The scenario's
// options give the focus day (`focusDate`, YYYY-MM-DD, default today), `dayCount` (1 or 3) and
// `withTaskList` (the task list beside it, as the main screen's list mode has it).
import { parseLocalIsoDate } from '../../../planning/calendar/days';
import { DayListOverStore } from '../../../planning/daylist/testing/DayListOverStore';
import { mountHarness } from './mountHarness';
import { TaskListOverStore } from '../../../planning/tasklist/testing/TaskListOverStore';

mountHarness(({ options = {} }) => {
  const focusDate = typeof options.focusDate === 'string' ? parseLocalIsoDate(options.focusDate) : null;
  const list = (
    <DayListOverStore focusDate={focusDate ?? new Date()} dayCount={options.dayCount === 3 ? 3 : 1} />
  );
  return options.withTaskList ? (
    <div className="flex h-screen text-gray-200">
      <TaskListOverStore />
      <div className="min-w-0 flex-1">{list}</div>
    </div>
  ) : (
    <div className="h-screen text-gray-200">{list}</div>
  );
});
