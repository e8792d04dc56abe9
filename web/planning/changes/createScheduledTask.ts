// A task made on the page with its block: the task is created first, then its schedule.
import type { Schedule, Task, TaskSchedule } from '../data/records';
import { scheduleService } from '../data/scheduleService';
import { taskService } from '../data/taskService';
import { scheduleFromAnswer } from './attachSchedule';
import type { ChangeSteps, ChangeStore } from './changeSteps';

export function createScheduledTaskSteps(
  store: Pick<ChangeStore, 'addTaskLocal' | 'removeTaskLocal' | 'replaceTaskId' | 'applyScheduleOnTask'>,
  task: Task & { schedule: TaskSchedule },
): ChangeSteps<{ id: string; schedule: Schedule }> {
  return {
    apply: () => store.addTaskLocal(task),
    revert: () => store.removeTaskLocal(task.id),
    request: async () => {
      const [id] = await taskService.createTasks([
        { title: task.title, group: task.group, type: task.type, estimate: task.estimate, status: 'ToDo' },
      ]);
      if (!id) throw new Error('The backend answered no id for the created task');
      const schedule = await scheduleService.createSchedule({
        taskId: id,
        startTime: task.schedule.startDate,
        endTime: task.schedule.endDate,
      });
      return { id, schedule };
    },
    onSuccess: ({ id, schedule }) => {
      store.replaceTaskId(task.id, id);
      store.applyScheduleOnTask(id, scheduleFromAnswer(schedule));
    },
  };
}
