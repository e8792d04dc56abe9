// How many of a hidden grid's day columns have their blocks drawn, so that drawing the grid ahead
// makes one column's blocks at a time, each when the page is idle, instead of freezing the page
// for a whole busy week at once.
import { useEffect, useState } from 'react';
import { whenIdle } from '../../shell/kit/whenIdle';

/**
 * The number of the `days`' columns, from the first, whose blocks are drawn: all of them once the
 * grid has been shown; while it is `hidden`, one more at each idle moment, starting again with
 * each new set of days.
 */
export function useColumnsAhead(hidden: boolean, days: readonly Date[]): number {
  const [drawn, setDrawn] = useState({ days, count: hidden ? 0 : days.length });
  let current = drawn;
  if (drawn.days !== days || (!hidden && drawn.count < days.length)) {
    current = { days, count: hidden ? 0 : days.length };
    setDrawn(current);
  }
  const { count } = current;
  useEffect(() => {
    if (!hidden || count >= days.length) return undefined;
    return whenIdle(() => setDrawn((held) => (held.days === days ? { days, count: held.count + 1 } : held)));
  }, [hidden, count, days]);
  return count;
}
