// While the focus window is open, keeps the active-task record on the running calendar event
// and tells the focus window to re-read it.
import { useEffect, useRef } from 'react';
import { eventService } from '../../shell/events/eventService';
import { releaseLater } from '../../shell/events/releaseLater';
import { taskWindowService } from '../taskWindowService';
import {
  activeTaskText,
  noteHeardActiveTask,
  readActiveTaskReading,
  writeActiveTask,
  type ActiveTaskData,
} from './activeTask';
import type { CurrentEventInfo } from './currentEvent';
import { syncedActiveTask } from './taskWindowSync';

/** The text of the record this window reads now, or null when there is none to read. */
function storedText(): string | null {
  const reading = readActiveTaskReading();
  return reading.kind === 'record' ? reading.text : null;
}

function mergeWithStored(current: CurrentEventInfo): { record: ActiveTaskData; text: string } {
  const reading = readActiveTaskReading();
  const record = syncedActiveTask(reading.kind === 'record' ? reading.record : null, current);
  return { record, text: activeTaskText(record) };
}

export function useTaskWindowSync(current: CurrentEventInfo | null): void {
  // The last merge that asked the window, against the text it was merged from: a grid drag
  // re-evaluates on every pointer move, and an unchanged answer must not ask again.
  const lastAsked = useRef<{ merged: string; stored: string | null } | null>(null);

  // The focus window's own changes (a pause, an extension) come with their record: where the
  // storage cannot carry them, the merge below still starts from them.
  useEffect(
    () =>
      releaseLater(eventService.listenForActiveTaskChanged((payload) => noteHeardActiveTask(payload.record))),
    [],
  );

  useEffect(() => {
    if (!current) return;
    const stored = storedText();
    const merged = mergeWithStored(current).text;
    if (merged === stored) return;
    const asked = lastAsked.current;
    if (asked && asked.merged === merged && asked.stored === stored) return;
    lastAsked.current = { merged, stored };

    void (async () => {
      if (!(await taskWindowService.isTaskWindowOpen())) return;
      // The focus window may have written meanwhile: merge again over what is there now.
      const latest = mergeWithStored(current);
      if (latest.text === storedText()) return;
      try {
        writeActiveTask(latest.record);
      } catch (error) {
        console.error('Error syncing task window:', error);
        return;
      }
      await eventService.emitActiveTaskChanged(latest.record);
    })();
  }, [current]);
}
