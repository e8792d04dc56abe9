// The task list as the main screen mounts it, beside a stand-in of the calendar that reads the
// drag state the way the other drop targets do.
import { useTaskDrag } from '../../../planning/drag/TaskDragProvider';
import { TaskListOverStore } from '../../../planning/tasklist/testing/TaskListOverStore';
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
  return (
    <div className="flex" style={{ height: '100vh' }}>
      <TaskListOverStore />
      <CalendarStandIn />
    </div>
  );
}

mountHarness(() => <TaskListPage />);
