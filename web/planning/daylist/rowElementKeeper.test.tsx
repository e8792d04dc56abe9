import { describe, expect, it, vi } from 'vitest';
import { createRowElementKeeper } from './rowElementKeeper';

const event = { id: 'a' };
const actions = { remove: () => {} };
const inputs = { event, hovered: false, actions };

describe('createRowElementKeeper', () => {
  it.each([
    ['the same inputs', inputs, true],
    ['equal inputs in a new object', { ...inputs }, true],
    ['one input changed', { ...inputs, hovered: true }, false],
    ['a row object replaced by an equal copy', { ...inputs, event: { id: 'a' } }, false],
    ['an input added', { ...inputs, after: null }, false],
  ])('with %s the next drawing hands back the element drawn before: %s', (_, next, kept) => {
    const keeper = createRowElementKeeper();
    const draw = vi.fn((row: object) => <div data-row={JSON.stringify(row)} />);
    keeper.startDrawing();
    const first = keeper.row('a', inputs, draw);
    keeper.startDrawing();
    const second = keeper.row('a', next, draw);
    expect(second === first).toBe(kept);
    expect(draw).toHaveBeenCalledTimes(kept ? 1 : 2);
    if (!kept) expect(draw).toHaveBeenLastCalledWith(next);
  });

  it('keeps rows by their key, not by their place', () => {
    const keeper = createRowElementKeeper();
    const draw = (row: { event: { id: string } }) => <div key={row.event.id} />;
    const inputsB = { ...inputs, event: { id: 'b' } };
    keeper.startDrawing();
    const a = keeper.row('a', inputs, draw);
    const b = keeper.row('b', inputsB, draw);
    keeper.startDrawing();
    expect(keeper.row('b', inputsB, draw)).toBe(b);
    expect(keeper.row('a', inputs, draw)).toBe(a);
  });
});
