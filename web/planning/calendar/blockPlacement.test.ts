import { afterAll, describe, expect, it } from 'vitest';
import { blockBox, blockSize } from './blockContents';
import type { CalendarEvent } from './calendarEvent';
import { prepareBlockPlacements, restingPlacement } from './blockPlacement';
import { daySpan, positionIn } from './gridGeometry';
import { layoutDay } from './overlapLayout';
import { dec, gridEvent } from './testing/plannerFixtures';

const day = dec(16);
const at = (hours: number, minutes = 0) => dec(16, hours, minutes);
const block = gridEvent;

function placedStyle(className: string, inline: Partial<CSSStyleDeclaration> = {}) {
  const element = document.createElement('div');
  element.className = className;
  Object.assign(element.style, inline);
  document.body.append(element);
  const { top, height, left, width, marginBottom, opacity } = getComputedStyle(element);
  element.remove();
  return { top, height, left, width, marginBottom, opacity };
}

describe('restingPlacement', () => {
  afterAll(() => document.head.replaceChildren());

  // Events as the grid places them: alone, sharing, compact, faded, from the day before, to the end.
  const cases: [string, CalendarEvent, CalendarEvent[], boolean][] = [
    ['alone', block('a', at(9), at(10, 30)), [], false],
    [
      'third of three',
      block('b', at(9, 7), at(9, 52)),
      [block('x', at(9), at(10)), block('y', at(9, 5), at(10))],
      false,
    ],
    ['compact quick task', block('c', at(13, 1), at(13, 9), { taskType: 'quick' }), [], false],
    ['faded', block('d', at(17, 59), at(19, 1)), [], true],
    ['from the day before', block('e', dec(15, 22), at(1)), [], false],
    ['to the next day', block('f', at(23, 30), dec(17, 2)), [], false],
  ];

  it.each(cases)('places a block %s by classes alone, where its box says', (_, event, others, dimmed) => {
    prepareBlockPlacements();
    const dayEvents = [...others, event];
    const layout = layoutDay(dayEvents)[dayEvents.length - 1]!;
    const position = positionIn(event, daySpan(day));
    const box = blockBox(position, layout, blockSize(event, position.height));
    const placement = restingPlacement(box, dimmed);
    expect(placement.style).toBeUndefined();
    // The same box written inline, as the engine reads it.
    expect(placedStyle(placement.className)).toEqual(
      placedStyle('', {
        top: `${box.top}px`,
        height: `${box.height}px`,
        left: box.left,
        width: box.width,
        ...(box.marginBottom ? { marginBottom: `${box.marginBottom}px` } : {}),
        ...(dimmed ? { opacity: '0.35' } : {}),
      }),
    );
  });

  it('writes inline the share of a column more crowded than the classes cover', () => {
    const crowded = Array.from({ length: 60 }, (_, index) => block(`t${index}`, at(10), at(11)));
    const layout = layoutDay(crowded)[59]!;
    const box = blockBox({ top: 720, height: 72 }, layout, 'tall');
    const placement = restingPlacement(box, false);
    expect(placement.style).toEqual({ left: box.left, width: box.width });
    expect(placedStyle(placement.className)).toMatchObject({ top: '720px', height: '72px' });
  });
});
