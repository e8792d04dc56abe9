// Where a block at rest sits in its column, written as classes rather than inline (see
// declarationClasses). Every place a block can take is declared once: the top of each minute of
// the day, each height, and each share of a column crowded by up to 48 blocks. A place outside
// those (a more crowded column) is written inline.
import {
  declarationClass,
  declareClasses,
  insertPendingDeclarations,
} from '../../shell/kit/declarationClasses';
import { blockBox, type BlockBox } from './blockContents';
import { MINUTES_PER_DAY, heightForMinutes, pixelsForMinutes } from './gridGeometry';
import { layoutOf } from './overlapLayout';

const MOST_DECLARED_SHARES = 48;
/** A completed task or a cancelled event is drawn faded. */
const DIMMED_OPACITY = '0.35';

const px = (value: number) => `${value}px`;

function* restingDeclarations(): Generator<readonly [string, string]> {
  const alone = layoutOf(0, 1);
  for (let minutes = 0; minutes <= MINUTES_PER_DAY; minutes += 1) {
    const position = { top: pixelsForMinutes(minutes), height: heightForMinutes(minutes) };
    yield ['top', px(position.top)];
    for (const size of ['compact', 'tall'] as const) {
      const box = blockBox(position, alone, size);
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

type PlacedProperty = 'top' | 'height' | 'left' | 'width' | 'marginBottom' | 'opacity';

export interface Placement {
  className: string;
  /** What has no class, inline; none for nearly every block. */
  style: Partial<Record<PlacedProperty, string>> | undefined;
}

/** The classes (and any inline rest) that place a block at rest; `z-10` lays it over the slots. */
export function restingPlacement(box: BlockBox, dimmed: boolean): Placement {
  declarePlacements();
  const classes = ['z-10'];
  let style: Placement['style'];
  // The same text serves the class's declaration and, when there is no class, the inline style.
  const place = (property: string, inline: PlacedProperty, value: string) => {
    const name = declarationClass(property, value);
    if (name) classes.push(name);
    else (style ??= {})[inline] = value;
  };
  place('top', 'top', px(box.top));
  place('height', 'height', px(box.height));
  place('left', 'left', box.left);
  place('width', 'width', box.width);
  if (box.marginBottom) place('margin-bottom', 'marginBottom', px(box.marginBottom));
  if (dimmed) place('opacity', 'opacity', DIMMED_OPACITY);
  return { className: classes.join(' '), style };
}
