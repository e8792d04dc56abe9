// The week grid draws only the blocks near its view: what a scenario reads of a whole day it
// gathers while scrolling the grid from the day's top to its end.

/** The grid's scale: 36 px for each half hour. */
export const PX_PER_MINUTE = 1.2;
const HOUR_PX = 60 * PX_PER_MINUTE;
const STEP_HOURS = 4;

/**
 * Runs `collect` (a page expression answering a list of `{ id, … }`) at each step of a scroll
 * through the day, once the scroll has been followed and drawn, and answers what it found, one
 * item per id. The grid is left at the day's top.
 *
 * @param {(script: string) => Promise<any>} evaluate
 * @param {string} collect
 * @returns {Promise<any[]>}
 */
export async function gatherThroughTheDay(evaluate, collect) {
  const area = `document.querySelector('[data-day-count]').closest('.overflow-y-auto')`;
  const found = new Map();
  for (let top = 0; top < 24 * HOUR_PX; top += STEP_HOURS * HOUR_PX) {
    const seen = await evaluate(`new Promise((done) => {
      ${area}.scrollTop = ${top};
      requestAnimationFrame(() => setTimeout(() => done(${collect}), 50));
    })`);
    for (const item of seen) found.set(item.id, item);
  }
  await evaluate(`${area}.scrollTop = 0`);
  return [...found.values()];
}
