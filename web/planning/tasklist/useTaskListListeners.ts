// Completions and status changes made in the focus window reach the calendar events shown here.
// The focus window names the task by its id; titles repeat, so they say nothing about which one.
// Subscribed once: the listeners read the events and callbacks of the latest drawing, so a change
// to the tasks does not subscribe again.
import { useEffect } from 'react';
import { eventService, type Unsubscribe } from '../../shell/events';
import { useLatest } from '../../shell/kit/useLatest';
import type { TaskStatus } from '../data/records';

export type EventStatusUpdate = (eventId: string, patch: { status: TaskStatus }) => void;

export function useTaskListListeners(
  events: readonly { id: string }[],
  onEventUpdate: EventStatusUpdate | undefined,
  onRefetch: (() => void) | undefined,
): void {
  const latest = useLatest({ events, onEventUpdate, onRefetch });
  useEffect(() => {
    let active = true;
    const releases: Unsubscribe[] = [];
    const named = (taskId: string) => latest.current.events.find((event) => event.id === taskId);
    const subscriptions = [
      eventService.listenForTaskCompleted((payload) => {
        console.log('TaskList: Task completed event received:', payload);
        const { onEventUpdate, onRefetch } = latest.current;
        const event = named(payload.taskId);
        if (event && onEventUpdate) onEventUpdate(event.id, { status: 'Completed' });
        if (onRefetch) {
          console.log('TaskList: Triggering refetch after task completion');
          onRefetch();
        }
      }),
      eventService.listenForTaskStatusChanged((payload) => {
        console.log('TaskList: Task status changed event received:', payload);
        const { onEventUpdate, onRefetch } = latest.current;
        const event = named(payload.taskId);
        if (event && onEventUpdate) onEventUpdate(event.id, { status: payload.status });
        if (payload.status === 'Completed' && onRefetch) {
          console.log('TaskList: Triggering refetch after status change to Completed');
          onRefetch();
        }
      }),
    ];
    // Each subscription on its own: one that fails leaves the other working and released.
    for (const subscription of subscriptions) {
      subscription.then(
        (unsubscribe) => (active ? releases.push(unsubscribe) : unsubscribe()),
        (error: unknown) => console.error('TaskList: Error setting up event listeners:', error),
      );
    }
    return () => {
      active = false;
      releases.forEach((unsubscribe) => unsubscribe());
    };
  }, [latest]);
}
