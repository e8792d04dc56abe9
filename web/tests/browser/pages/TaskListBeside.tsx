// The task list over the harness's store, as the main screen puts it beside its views: the drag
// source for the pages that test drops.
import { useCalendarEvents } from '../../../planning/calendar/useCalendarEvents';
import { useCalendarData } from '../../../planning/data/CalendarDataProvider';
import { TaskList } from '../../../planning/tasklist/TaskList';

export function TaskListBeside() {
  const { tasks, refetchTasks } = useCalendarData();
  const calendar = useCalendarEvents();
  return (
    <TaskList
      events={calendar.events}
      allTasks={tasks}
      selectedDate={new Date()}
      onEventUpdate={calendar.onEventUpdate}
      onRefetch={refetchTasks}
    />
  );
}
