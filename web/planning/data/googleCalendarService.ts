// No catching here: callers read the client's error as it is (a 403 with
// code "GOOGLE_REAUTH_REQUIRED" means the Google link has expired). A calendar list of another
// shape is refused with the schema's error; an event that cannot be read is left out.
import { z } from 'zod';
import { apiClient } from '../../account/apiClient';
import { readRecordList } from './recordList';
import { googleCalendarSchema, googleEventSchema, type GoogleCalendar, type GoogleEvent } from './records';

export const googleCalendarService = {
  async connectGoogle(): Promise<{ authUrl: string }> {
    return (await apiClient.get<{ authUrl: string }>('/schedules/google/connect')).data;
  },

  async getConnectionStatus(): Promise<{ isConnected: boolean }> {
    return (await apiClient.get<{ isConnected: boolean }>('/schedules/google/status')).data;
  },

  async getGoogleEvents(startDate?: string, endDate?: string): Promise<GoogleEvent[]> {
    const query = new URLSearchParams();
    if (startDate) query.append('startDate', startDate);
    if (endDate) query.append('endDate', endDate);
    const answer = await apiClient.get<unknown>(`/schedules/google?${query.toString()}`);
    return readRecordList(answer.data, googleEventSchema, 'Google event');
  },

  async listAvailableCalendars(): Promise<GoogleCalendar[]> {
    const answer = await apiClient.get<unknown>('/schedules/google/calendars');
    return z.array(googleCalendarSchema).parse(answer.data);
  },

  async updateSelectedCalendars(calendarIds: string[]): Promise<void> {
    await apiClient.put('/schedules/google/calendars', { calendarIds });
  },

  async disconnectGoogle(): Promise<void> {
    await apiClient.delete('/schedules/google/disconnect');
  },
};
