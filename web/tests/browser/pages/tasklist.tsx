// The task list as the main screen mounts it, beside a stand-in of the calendar that reads the
// drag state the way the other drop targets do.
import { useCalendarEvents } from '../../../planning/calendar/useCalendarEvents';
import { useCalendarData } from '../../../planning/data/CalendarDataProvider';
import { useTaskDrag } from '../../../planning/drag/TaskDragProvider';
import { TaskList } from '../../../planning/tasklist/TaskList';
import { mountHarness } from './mountHarness';

function CalendarStandIn() {
  const { draggingTask } = useTaskDrag();
  return (
    <div data-testid="calendar-stand-in" className="flex-1 p-6 text-sm text-gray-500">
      {draggingTask ? `arrastando: ${draggingTask.title}` : 'calendário'}
    </div>
  );
}

function TaskListPage() {
  const { tasks, refetchTasks } = useCalendarData();
  const calendar = useCalendarEvents();
  return (
    <div className="flex" style={{ height: '100vh' }}>
      <TaskList
        events={calendar.events}
        allTasks={tasks}
        selectedDate={new Date()}
        onEventUpdate={calendar.onEventUpdate}
        onRefetch={refetchTasks}
      />
      <CalendarStandIn />
    </div>
  );
}

mountHarness(() => <TaskListPage />);
