import { z } from 'zod';
import { apiClient } from '../../account/apiClient';
import { withFixedError } from './failure';
import { readRecordList } from './recordList';
import { scheduleSchema, type Schedule } from './records';
import { idSegment, requireSavedId } from './servicePath';

export interface NewSchedule {
  startTime: string;
  endTime: string;
  taskId?: string;
  title?: string;
  type?: string;
}

export interface ScheduleDates {
  startDate?: string;
  endDate?: string;
}

// A task's own block, which the list of schedules without a task drops: of it, only the task it
// belongs to is read. Most of a planned week's schedules are such blocks.
const taskBlockSchema = z.object({ taskId: z.string().min(1) });

const fetchSchedules = (passOver?: z.ZodTypeAny) =>
  withFixedError('Error fetching schedules:', 'Failed to fetch schedules', async () => {
    const { data } = await apiClient.get<unknown>('/schedules');
    return readRecordList(data, scheduleSchema, 'schedule', passOver);
  });

export const scheduleService = {
  getSchedules(): Promise<Schedule[]> {
    return fetchSchedules();
  },

  /** The schedules that belong to no task, the ones drawn on their own. */
  async getSchedulesWithoutTasks(): Promise<Schedule[]> {
    return (await fetchSchedules(taskBlockSchema)).filter((schedule) => !schedule.taskId);
  },

  createSchedule(fields: NewSchedule): Promise<Schedule> {
    return withFixedError('Error creating schedule:', 'Failed to create schedule', async () => {
      const body: Record<string, string> = { startTime: fields.startTime, endTime: fields.endTime };
      if (fields.taskId) body.taskId = requireSavedId(fields.taskId);
      if (fields.title) body.title = fields.title;
      if (fields.type) body.type = fields.type;
      const { data } = await apiClient.post<unknown>('/schedules', body);
      return scheduleSchema.parse(data);
    });
  },

  updateScheduleDates(id: string, dates: ScheduleDates): Promise<void> {
    return withFixedError('Error updating schedule dates:', 'Failed to update schedule dates', async () => {
      const body: ScheduleDates = {};
      if (dates.startDate) body.startDate = dates.startDate;
      if (dates.endDate) body.endDate = dates.endDate;
      await apiClient.put(`/schedules/${idSegment(id)}`, body);
    });
  },

  deleteSchedule(id: string): Promise<void> {
    return withFixedError('Error deleting schedule:', 'Failed to delete schedule', async () => {
      await apiClient.delete(`/schedules/${idSegment(id)}`);
    });
  },
};
