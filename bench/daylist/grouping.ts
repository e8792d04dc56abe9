// How long the day list takes to split three visible days of a heavy user's events into their
// periods, as a ratio against one plain filter of the same array. Budget: 3x.
import { buildCalendarEvents } from '../../web/planning/calendar/calendarEvent';
import { groupVisibleDays } from '../../web/planning/daylist/dayGroups';
import { visibleDays } from '../../web/planning/calendar/days';
import { budgetText, holdToBudget, medianMs } from '../common/timing';
import { sources } from '../store/fixture';

const BUDGET = 3;

const events = buildCalendarEvents(sources);
// The middle of the fixture's busiest stretch.
const days = visibleDays(new Date(2026, 11, 20), 3);
const from = days[0]?.getTime() ?? 0;
const to = from + 3 * 86_400_000;

let sink = 0;
// Warm both paths before measuring.
medianMs(() => (sink += groupVisibleDays(events, days).length));
medianMs(() => (sink += events.filter((event) => event.start.getTime() >= from).length));
const baseline = medianMs(() => {
  sink += events.filter((event) => event.start.getTime() >= from && event.start.getTime() < to).length;
});
const grouping = medianMs(() => (sink += groupVisibleDays(events, days).length));

const shown = groupVisibleDays(events, days).reduce(
  (count, group) =>
    count + group.periods.manha.length + group.periods.tarde.length + group.periods.noite.length,
  0,
);
const ratio = grouping / baseline;
console.log(`events: ${events.length}, shown on 3 days: ${shown} (sink ${sink > 0 ? 'ok' : 'empty'})`);
console.log(`plain filter (baseline): ${baseline.toFixed(3)} ms`);
console.log(`three-day grouping:      ${grouping.toFixed(3)} ms`);
console.log(
  `ratio grouping/filter:   ${ratio.toFixed(2)} (${budgetText(BUDGET)}) ${holdToBudget(ratio, BUDGET)}`,
);
