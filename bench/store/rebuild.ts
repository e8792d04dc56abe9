// How long the main screen takes to rebuild the calendar's event list for a heavy user after one
// task changes, with the one builder it keeps (which reuses the events of unchanged records), as a
// ratio against a plain copy of the same arrays.
import { createCalendarEventBuilder } from '../../web/planning/calendar/calendarEvent';
import { budgetText, holdToBudget, medianMs } from '../common/timing';
import { googleEvents, schedulesWithoutTasks, sources, tasks } from './fixture';

// Reusing the events of unchanged records keeps a rebuild within a few copies of the lists; one
// that made every event afresh would cost near a hundred.
const BUDGET = 5;

let sink = 0;
const build = createCalendarEventBuilder();
let current = sources;
let edits = 0;
// One task edited as the store edits it: a new record in a new list, every other record kept.
const rebuildAfterOneChange = () => {
  const index = edits++ % current.tasks.length;
  const changed = current.tasks.slice();
  const task = changed[index]!;
  changed[index] = { ...task, title: `${task.title}.` };
  current = { ...current, tasks: changed };
  sink += build(current).length;
};
const copy = () => {
  const copied = [
    ...tasks.map((t) => ({ ...t })),
    ...schedulesWithoutTasks.map((s) => ({ ...s })),
    ...googleEvents,
  ];
  sink += copied.length;
};

// Warm both paths before measuring; the first build makes every event.
medianMs(rebuildAfterOneChange);
medianMs(copy);
const baseline = medianMs(copy);
const rebuild = medianMs(rebuildAfterOneChange);
const ratio = rebuild / baseline;

console.log(`events per rebuild: ${build(current).length} (sink ${sink > 0 ? 'ok' : 'empty'})`);
console.log(`plain copy (baseline):         ${baseline.toFixed(3)} ms`);
console.log(`rebuild after one task change: ${rebuild.toFixed(3)} ms`);
console.log(
  `ratio rebuild/copy:            ${ratio.toFixed(2)} (${budgetText(BUDGET)}) ${holdToBudget(ratio, BUDGET)}`,
);
