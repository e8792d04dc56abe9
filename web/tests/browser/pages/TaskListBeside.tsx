// The task list over the harness's store, as the main screen puts it beside its views: the drag
// source for the pages that test drops.
import { useMemo } from 'react';
import { buildCalendarEvents } from '../../../planning/calendar/calendarEvent';
import { useCalendarData } from '../../../planning/data/CalendarDataProvider';
import { TaskList } from '../../../planning/tasklist/TaskList';

export function TaskListBeside() {
  const { tasks, schedulesWithoutTasks, googleEvents, categories, refetchTasks } = useCalendarData();
  const events = useMemo(
    () => buildCalendarEvents({ tasks, schedulesWithoutTasks, googleEvents, categories }),
    [tasks, schedulesWithoutTasks, googleEvents, categories],
  );
  return <TaskList events={events} allTasks={tasks} selectedDate={new Date()} onRefetch={refetchTasks} />;
}
