import { act, render, screen, waitFor } from '@testing-library/react';
import { useRef } from 'react';
import { describe, expect, it } from 'vitest';
import { useScrollViewport, useWindowedRows, windowedList, WINDOW_ROW_ATTRIBUTE } from './useWindowedRows';

// 50 px rows in an area as high as jsdom's window (768 px), which the rows' own measure leaves at
// 0 px: the estimate stands.
function List({ count }: { count: number }) {
  const area = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const viewport = useScrollViewport(area);
  const windowed = useWindowedRows(viewport, list, count, 'row', 50, []);
  return (
    <div ref={area}>
      <div ref={list}>
        {windowedList(windowed, (index) => (
          <div key={index} data-testid="row" {...{ [WINDOW_ROW_ATTRIBUTE]: 'plain' }}>
            {index}
          </div>
        ))}
      </div>
    </div>
  );
}

const drawn = () => screen.queryAllByTestId('row').map((row) => Number(row.textContent));
const upTo = (last: number) => Array.from({ length: last + 1 }, (_, index) => index);

describe('useWindowedRows', () => {
  // In view: rows 0-15, drawn to the end of their step of 8 (23); with the 600 px margin, to 31.
  it('draws the rows in view first, and the margin once that drawing is on screen', async () => {
    render(<List count={200} />);
    expect(drawn()).toEqual(upTo(23));
    await waitFor(() => expect(drawn()).toEqual(upTo(31)));
  });

  it('keeps the margin off a list until it has rows to draw', async () => {
    const view = render(<List count={0} />);
    await act(() => new Promise((done) => setTimeout(done, 50)));
    view.rerender(<List count={200} />);
    expect(drawn()).toEqual(upTo(23));
    await waitFor(() => expect(drawn()).toEqual(upTo(31)));
  });

  it('draws a short list whole from the start', () => {
    render(<List count={5} />);
    expect(drawn()).toEqual(upTo(4));
  });
});
