// How long the week grid takes to place and lay out a dense week, as a ratio against placing the
// blocks alone (each day's events and their positions). Budget: 3x, at 500 and at 2,000 events.
// The per-event overlap sets of the layout's definition are measured beside it for reference.
import type { CalendarEvent } from '../../web/planning/calendar/calendarEvent';
import { getEventPosition, getEventsForDay } from '../../web/planning/calendar/gridGeometry';
import { layoutDay, layoutOverlappingEvents } from '../../web/planning/calendar/overlapLayout';
import { visibleDays } from '../../web/planning/calendar/days';
import { budgetText, holdToBudget, medianMs } from '../common/timing';

const BUDGET = 3;
const week = visibleDays(new Date(2026, 11, 16), 7);

/** A fixed pseudo-random week: starts on the quarter hour, lengths from 5 minutes to 2 hours. */
function denseWeek(count: number): CalendarEvent[] {
  let state = count;
  const next = () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
  const first = week[0]?.getTime() ?? 0;
  return Array.from({ length: count }, (_, i) => {
    const start = first + Math.floor(next() * 7 * 96) * 15 * 60_000;
    const minutes = [5, 15, 30, 45, 60, 90, 120][Math.floor(next() * 7)] ?? 30;
    return {
      id: `e${i}`,
      title: `Evento ${i}`,
      start: new Date(start),
      end: new Date(start + minutes * 60_000),
      type: 'Geral',
      status: 'ToDo',
    };
  });
}

let sink = 0;
const positionsOnly = (events: CalendarEvent[]) => {
  for (const day of week) {
    for (const event of getEventsForDay(events, day)) sink += getEventPosition(event, day).top;
  }
};
const gridPass = (events: CalendarEvent[]) => {
  for (const day of week) {
    const dayEvents = getEventsForDay(events, day);
    const layouts = layoutDay(dayEvents);
    dayEvents.forEach((event, i) => (sink += getEventPosition(event, day).top + (layouts[i]?.left ?? 0)));
  }
};
const definitionPass = (events: CalendarEvent[]) => {
  for (const day of week) {
    const dayEvents = getEventsForDay(events, day);
    for (const event of dayEvents)
      sink += getEventPosition(event, day).top + layoutOverlappingEvents(event, dayEvents).left;
  }
};

for (const count of [500, 2_000]) {
  const events = denseWeek(count);
  const rounds = count > 1_000 ? 40 : 200;
  // A week's layout takes about a millisecond: the short run takes every round of it too, since
  // three rounds of it time the engine's compiler more than the layout.
  const every = { everyRound: true };
  // Warm every path before measuring.
  medianMs(() => positionsOnly(events), rounds, every);
  medianMs(() => gridPass(events), rounds, every);
  medianMs(() => definitionPass(events), 10);
  const baseline = medianMs(() => positionsOnly(events), rounds, every);
  const grid = medianMs(() => gridPass(events), rounds, every);
  const definition = medianMs(() => definitionPass(events), count > 1_000 ? 10 : 40);
  const ratio = grid / baseline;
  console.log(`${count} events in a week`);
  console.log(`  positions only (baseline):   ${baseline.toFixed(3)} ms`);
  console.log(`  positions + per-day layout:  ${grid.toFixed(3)} ms`);
  console.log(
    `  positions + overlap sets:    ${definition.toFixed(3)} ms (${(definition / baseline).toFixed(1)}x)`,
  );
  console.log(
    `  ratio layout/positions:      ${ratio.toFixed(2)} (${budgetText(BUDGET)}) ${holdToBudget(ratio, BUDGET)}`,
  );
}
console.log(`(sink ${sink > 0 ? 'ok' : 'empty'})`);
