// Which hours of the grid to draw blocks in: those in view and a margin around them, in whole
// hours, so that a scroll redraws the columns only when it crosses an hour. A busy week holds
// hundreds of blocks a day; drawing the ones far from the view is most of what showing it costs.
import type { ViewBand } from '../../shell/kit/windowRange';
import { SLOT_HEIGHT, SLOTS_PER_DAY, SLOTS_PER_HOUR } from './gridGeometry';

/** A band of the grid's body, in px from its top: from included, to excluded. */
export interface DrawnBand {
  from: number;
  to: number;
}

const HOUR_HEIGHT = SLOT_HEIGHT * SLOTS_PER_HOUR;
const DAY_HEIGHT = SLOT_HEIGHT * SLOTS_PER_DAY;
/** Hours drawn past each edge of the view, so a scroll finds them ready. */
export const DRAWN_MARGIN_HOURS = 1;

export const wholeDay: DrawnBand = { from: 0, to: DAY_HEIGHT };
export const noHours: DrawnBand = { from: 0, to: 0 };

/**
 * The hours to draw for the scrolled content's `view`, with the grid's body starting `bodyTop` px
 * down that content, and `marginHours` more past each edge; without a margin, the view itself.
 */
export function drawnBand(view: ViewBand, bodyTop: number, marginHours: number): DrawnBand {
  const top = view.top - bodyTop;
  const bottom = top + view.height;
  // A first drawing, which the margin follows a frame later, takes what is in view to the pixel.
  const [first, last] =
    marginHours === 0
      ? [top, bottom]
      : [
          (Math.floor(top / HOUR_HEIGHT) - marginHours) * HOUR_HEIGHT,
          (Math.ceil(bottom / HOUR_HEIGHT) + marginHours) * HOUR_HEIGHT,
        ];
  const from = Math.min(DAY_HEIGHT, Math.max(0, first));
  const to = Math.max(from, Math.min(DAY_HEIGHT, last));
  return { from, to };
}

/** Whether a block from `top`, `height` px tall, meets the band. */
export function inBand(band: DrawnBand, top: number, height: number): boolean {
  return top < band.to && top + height > band.from;
}

export function sameBand(a: DrawnBand, b: DrawnBand): boolean {
  return a.from === b.from && a.to === b.to;
}
