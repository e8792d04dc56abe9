// The elements of a list's rows, handed back as the objects of the last drawing while a row's
// inputs stay the same. React passes over an element it drew before without comparing its props,
// so a change to one row of a long period costs that row, not a new element for every row in view.
import type { ReactElement } from 'react';
import { shallowEqual } from '../data/externalStore';

export interface RowElementKeeper {
  /** Starts a drawing of the list: the rows it does not ask for are forgotten. */
  startDrawing(): void;
  /** The element drawn last time for `key` when every input is the same, else `draw(inputs)`. */
  row<Inputs extends object>(
    key: string,
    inputs: Inputs,
    draw: (inputs: Inputs) => ReactElement,
  ): ReactElement;
}

interface Kept {
  inputs: object;
  element: ReactElement;
}

export function createRowElementKeeper(): RowElementKeeper {
  let previous = new Map<string, Kept>();
  let current = new Map<string, Kept>();
  return {
    startDrawing() {
      // A drawing that asked for nothing yet keeps what the one before it kept.
      if (current.size > 0) previous = current;
      current = new Map();
    },
    row(key, inputs, draw) {
      const held = current.get(key) ?? previous.get(key);
      const kept = held && shallowEqual(held.inputs, inputs) ? held : { inputs, element: draw(inputs) };
      current.set(key, kept);
      return kept.element;
    },
  };
}
