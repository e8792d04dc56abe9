// How long building the calendar's event list takes for a heavy user, as a ratio against a plain
// copy of the same arrays, so later views know their budget.
import { buildCalendarEvents } from '../../web/planning/calendar/calendarEvent';
import { medianMs } from '../common/timing';
import { googleEvents, schedulesWithoutTasks, sources, tasks } from './fixture';

let sink = 0;
// Warm both paths before measuring.
medianMs(() => (sink += buildCalendarEvents(sources).length));
const baseline = medianMs(() => {
  const copy = [
    ...tasks.map((t) => ({ ...t })),
    ...schedulesWithoutTasks.map((s) => ({ ...s })),
    ...googleEvents,
  ];
  sink += copy.length;
});
const rebuild = medianMs(() => (sink += buildCalendarEvents(sources).length));

console.log(`events per rebuild: ${buildCalendarEvents(sources).length} (sink ${sink > 0 ? 'ok' : 'empty'})`);
console.log(`plain copy (baseline): ${baseline.toFixed(3)} ms`);
console.log(`event list rebuild:    ${rebuild.toFixed(3)} ms`);
console.log(`ratio rebuild/copy:    ${(rebuild / baseline).toFixed(2)}`);
