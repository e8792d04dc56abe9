import { act, fireEvent, render, renderHook } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePressOutside, type PressOutsideOptions } from './usePressOutside';

afterEach(() => {
  vi.useRealTimers();
});

function Popup({ onOutside, options }: { onOutside: () => void; options?: PressOutsideOptions }) {
  const box = useRef<HTMLDivElement>(null);
  usePressOutside(true, box, onOutside, options);
  return (
    <>
      <div ref={box} data-testid="inside" />
      <button type="button" data-testid="stopper" onMouseDown={(event) => event.stopPropagation()} />
      <div data-testid="outside" />
    </>
  );
}

describe('usePressOutside', () => {
  it.each([
    ['a press inside', 'inside', {}, 0],
    ['a press outside', 'outside', {}, 1],
    ['a press a control stops, heard in the capture phase', 'stopper', {}, 1],
    ['a press a control stops, heard on the way up', 'stopper', { capture: false }, 0],
    ['a pointer press, when presses of the mouse are heard', 'outside', { event: 'pointerdown' }, 0],
  ] as const)('%s', (_case, where, options: PressOutsideOptions, closes) => {
    const onOutside = vi.fn();
    const view = render(<Popup onOutside={onOutside} options={options} />);
    fireEvent.mouseDown(view.getByTestId(where));
    expect(onOutside).toHaveBeenCalledTimes(closes);
  });

  it('hears only presses from a tick after opening when asked, and Escape unless told not to', () => {
    vi.useFakeTimers();
    const onOutside = vi.fn();
    const inside = (target: EventTarget | null) => target instanceof Element && target.id === 'menu';
    renderHook(() => usePressOutside(true, inside, onOutside, { afterOpeningPress: true, escape: false }));
    fireEvent.mouseDown(document.body);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onOutside).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(0));
    fireEvent.mouseDown(document.body);
    expect(onOutside).toHaveBeenCalledTimes(1);

    const withEscape = vi.fn();
    renderHook(() => usePressOutside(true, inside, withEscape));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(withEscape).toHaveBeenCalledTimes(1);
  });
});
