// The task list as the main screen mounts it, beside a stand-in of the calendar that reads the
// drag state the way the other drop targets do.
import { useMemo } from 'react';
import { buildCalendarEvents } from '../../../planning/calendar/calendarEvent';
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
  const { tasks, schedulesWithoutTasks, googleEvents, categories, refetchTasks } = useCalendarData();
  const events = useMemo(
    () => buildCalendarEvents({ tasks, schedulesWithoutTasks, googleEvents, categories }),
    [tasks, schedulesWithoutTasks, googleEvents, categories],
  );
  return (
    <div className="flex" style={{ height: '100vh' }}>
      <TaskList events={events} allTasks={tasks} selectedDate={new Date()} onRefetch={refetchTasks} />
      <CalendarStandIn />
    </div>
  );
}

mountHarness(() => <TaskListPage />);
