// Where a block at rest sits in its column, written as classes rather than inline (see
// declarationClasses). Every place a block can take is declared once: the top of each minute of
// the day, each height, and each share of a column crowded by up to 48 blocks. A place outside
// those (a more crowded column) is written inline.
import type { CSSProperties } from 'react';
import {
  declarationClass,
  declareClasses,
  insertPendingDeclarations,
} from '../../shell/kit/declarationClasses';
import { blockBox, type BlockBox } from './blockContents';
import { MINUTES_PER_DAY, MIN_BLOCK_HEIGHT, pixelsForMinutes } from './gridGeometry';
import { layoutOf } from './overlapLayout';

const MOST_DECLARED_SHARES = 48;
/** A completed task or a cancelled event is drawn faded. */
const DIMMED_OPACITY = '0.35';

const px = (value: number) => `${value}px`;

function* restingDeclarations(): Generator<readonly [string, string]> {
  const alone = layoutOf(0, 1);
  for (let minutes = 0; minutes <= MINUTES_PER_DAY; minutes += 1) {
    const position = {
      top: pixelsForMinutes(minutes),
      height: Math.max(pixelsForMinutes(minutes), MIN_BLOCK_HEIGHT),
    };
    for (const size of ['compact', 'tall'] as const) {
      const box = blockBox(position, alone, size);
      yield ['top', px(box.top)];
      yield ['height', px(box.height)];
      if (box.marginBottom) yield ['margin-bottom', px(box.marginBottom)];
    }
  }
  for (let total = 1; total <= MOST_DECLARED_SHARES; total += 1) {
    for (let index = 0; index < total; index += 1) {
      const box = blockBox({ top: 0, height: 0 }, layoutOf(index, total), 'tall');
      yield ['left', box.left];
      yield ['width', box.width];
    }
  }
  yield ['opacity', DIMMED_OPACITY];
}

let declared = false;

function declarePlacements(): void {
  if (declared) return;
  declared = true;
  declareClasses(restingDeclarations());
}

/**
 * Declares every place and puts their rules in the page. The screen does it once its first rows
 * are drawn: the rules cost the page a new style, which the first drawing of the grid would pay.
 */
export function prepareBlockPlacements(): void {
  declarePlacements();
  insertPendingDeclarations();
}

export interface Placement {
  className: string;
  /** What has no class, inline; none for nearly every block. */
  style: CSSProperties | undefined;
}

/** The classes (and any inline rest) that place a block at rest; `z-10` lays it over the slots. */
export function restingPlacement(box: BlockBox, dimmed: boolean): Placement {
  declarePlacements();
  const classes = ['z-10'];
  let style: CSSProperties | undefined;
  const place = (property: string, value: string, inline: CSSProperties) => {
    const name = declarationClass(property, value);
    if (name) classes.push(name);
    else style = { ...style, ...inline };
  };
  place('top', px(box.top), { top: box.top });
  place('height', px(box.height), { height: box.height });
  place('left', box.left, { left: box.left });
  place('width', box.width, { width: box.width });
  if (box.marginBottom) place('margin-bottom', px(box.marginBottom), { marginBottom: box.marginBottom });
  if (dimmed) place('opacity', DIMMED_OPACITY, { opacity: Number(DIMMED_OPACITY) });
  return { className: classes.join(' '), style };
}
