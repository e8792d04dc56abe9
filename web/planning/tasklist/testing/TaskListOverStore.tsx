// The task list as the main screen mounts it, for tests and harness pages: its events from the
// main screen's event list, the store's tasks and reload; the caller may set any prop.
import { useCalendarEvents } from '../../calendar/useCalendarEvents';
import { useCalendarData } from '../../data/CalendarDataProvider';
import { TaskList, type TaskListProps } from '../TaskList';

export function TaskListOverStore(props: Partial<TaskListProps>) {
  const { tasks, refetchTasks } = useCalendarData();
  const calendar = useCalendarEvents();
  return (
    <TaskList
      events={calendar.events}
      allTasks={tasks}
      selectedDate={new Date()}
      onEventUpdate={calendar.onEventUpdate}
      onRefetch={refetchTasks}
      {...props}
    />
  );
}
