// The main screen's view of the Google part of the store: follows the visible range.
import { useCallback, useEffect, useRef } from 'react';
import { useCalendarActions, useCalendarData } from './CalendarDataProvider';
import { REAUTH_MESSAGE, sameRange } from './GoogleCalendarProvider';

export interface GoogleCalendarRange {
  startDate?: Date | null;
  endDate?: Date | null;
}

export function useGoogleCalendar({ startDate, endDate }: GoogleCalendarRange) {
  const { googleConnected, googleEvents, googleError, googleConnecting } = useCalendarData((value) => ({
    googleConnected: value.googleConnected,
    googleEvents: value.googleEvents,
    googleError: value.googleError,
    googleConnecting: value.googleConnecting,
  }));
  const { ensureLoaded, fetchGoogleEvents, connectGoogle, checkGoogleConnection, disconnectGoogle } =
    useCalendarActions();
  const askedRange = useRef<{ start: number; end: number } | null>(null);
  const start = startDate?.getTime();
  const end = endDate?.getTime();

  useEffect(() => {
    void ensureLoaded();
  }, [ensureLoaded]);

  useEffect(() => {
    // With the link gone (disconnected, or expired), the next link fetches the range again.
    if (!googleConnected) askedRange.current = null;
    if (!googleConnected || start === undefined || end === undefined) return;
    const range = { start, end };
    if (sameRange(askedRange.current, range)) return;
    askedRange.current = range;
    void fetchGoogleEvents(new Date(start), new Date(end));
  }, [googleConnected, start, end, fetchGoogleEvents]);

  const refreshEventsForCurrentRange = useCallback(async () => {
    if (!googleConnected || start === undefined || end === undefined) return;
    askedRange.current = { start, end };
    await fetchGoogleEvents(new Date(start), new Date(end), { force: true });
  }, [googleConnected, start, end, fetchGoogleEvents]);

  return {
    isConnected: googleConnected,
    googleEvents,
    connecting: googleConnecting,
    reauthRequired: !googleConnected && googleError === REAUTH_MESSAGE,
    connectGoogle,
    checkGoogleConnection,
    disconnectGoogle,
    refreshEventsForCurrentRange,
  };
}
