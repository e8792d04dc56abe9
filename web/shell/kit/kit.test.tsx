import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Modal } from './Modal';
import { TimePicker, chooseListPlacement } from './TimePicker';
import { WeekdayPicker } from './WeekdayPicker';
import type { Weekday } from './weekdays';

afterEach(() => vi.restoreAllMocks());

function rect(top: number, bottom: number): DOMRect {
  return {
    top,
    bottom,
    left: 0,
    right: 40,
    width: 40,
    height: bottom - top,
    x: 0,
    y: top,
    toJSON: () => ({}),
  };
}

describe('TimePicker', () => {
  it('shows a time off the quarter hours with no minute highlighted and keeps it when the hour changes', () => {
    const onChange = vi.fn();
    render(<TimePicker value="09:10" onChange={onChange} />);
    expect(screen.getByRole('button', { name: '09' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: '10' }));
    expect(screen.getAllByRole('option').filter((o) => o.getAttribute('aria-selected') === 'true')).toEqual(
      [],
    );
    fireEvent.click(screen.getByRole('button', { name: '09' }));
    expect(screen.getByRole('option', { name: '09' })).toHaveAttribute('aria-selected', 'true');
    fireEvent.click(screen.getByRole('option', { name: '11' }));
    expect(onChange).toHaveBeenCalledWith('11:10');
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it.each([
    ['', '09', '00'],
    ['7', '7', '00'],
    [':30', '09', '30'],
  ])('reads %j as %s:%s', (value, hour, minute) => {
    render(<TimePicker value={value} onChange={() => {}} />);
    expect(screen.getByRole('button', { name: hour })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: minute })).toBeInTheDocument();
  });

  it('opens one list at a time; pressing the open one, Escape or a press outside closes it', () => {
    render(
      <div>
        <span>outside</span>
        <TimePicker value="08:30" onChange={() => {}} />
      </div>,
    );
    const hour = screen.getByRole('button', { name: '08' });
    fireEvent.click(hour);
    fireEvent.click(screen.getByRole('button', { name: '30' }));
    expect(screen.getByRole('listbox', { name: 'Minuto' })).toBeInTheDocument();
    expect(screen.queryByRole('listbox', { name: 'Hora' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '30' }));
    expect(screen.queryByRole('listbox')).toBeNull();

    fireEvent.click(hour);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();

    fireEvent.click(hour);
    fireEvent.pointerDown(screen.getByText('outside'));
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('chooses a minute keeping the hour', () => {
    const onChange = vi.fn();
    render(<TimePicker value="14:00" onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: '00' }));
    fireEvent.click(screen.getByRole('option', { name: ':45' }));
    expect(onChange).toHaveBeenCalledWith('14:45');
  });

  it.each([
    // button top, bottom, window height, needed, placement
    [100, 130, 800, 208, 'below'],
    [700, 730, 800, 208, 'above'],
    [50, 80, 200, 208, 'below'], // too little room both ways, more below
    [120, 150, 200, 208, 'above'], // too little room both ways, more above
    [600, 630, 800, 170, 'below'], // exactly 170 below is enough for the minutes
  ])('a button at %i-%i in a %i px window needing %i opens %s', (top, bottom, height, needed, placement) => {
    expect(chooseListPlacement(rect(top, bottom), height, needed)).toBe(placement);
  });

  it('places the hour list above its button near the bottom edge of the window', () => {
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue(
      rect(window.innerHeight - 40, window.innerHeight - 10),
    );
    render(<TimePicker value="09:00" onChange={() => {}} />);
    fireEvent.click(screen.getByRole('button', { name: '09' }));
    expect(screen.getByRole('listbox', { name: 'Hora' })).toHaveClass('bottom-full', 'mb-2');
  });
});

function ControlledWeekdays({ initial, onChange }: { initial: Weekday[]; onChange: (d: Weekday[]) => void }) {
  const [days, setDays] = useState(initial);
  return (
    <WeekdayPicker
      days={days}
      onChange={(next) => {
        onChange(next);
        setDays(next);
      }}
    />
  );
}

describe('WeekdayPicker', () => {
  it('turns Monday off from every day and stays open', () => {
    const onChange = vi.fn();
    render(<ControlledWeekdays initial={[]} onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: /Todos os dias/ }));
    fireEvent.click(screen.getByRole('button', { name: 'segunda' }));
    expect(onChange).toHaveBeenLastCalledWith([0, 2, 3, 4, 5, 6]);
    expect(screen.getByRole('button', { name: 'segunda' })).toHaveAttribute('aria-pressed', 'false');
    expect(screen.getByTitle('dom, ter, qua, qui, sex, sáb')).toBeInTheDocument();
  });

  it('turning off the only remaining day gives every day', () => {
    const onChange = vi.fn();
    render(<ControlledWeekdays initial={[3]} onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: /qua/ }));
    fireEvent.click(screen.getByRole('button', { name: 'quarta' }));
    expect(onChange).toHaveBeenLastCalledWith([]);
    expect(screen.getByTitle('Todos os dias')).toBeInTheDocument();
  });

  it('marks the matching preset and closes after choosing one', () => {
    const onChange = vi.fn();
    render(<ControlledWeekdays initial={[6, 0]} onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: /Fim de semana/ }));
    expect(screen.getByRole('option', { name: 'Fim de semana' })).toHaveAttribute('aria-selected', 'true');
    fireEvent.click(screen.getByRole('option', { name: 'Dias úteis' }));
    expect(onChange).toHaveBeenLastCalledWith([1, 2, 3, 4, 5]);
    expect(screen.queryByRole('listbox')).toBeNull();
  });
});

describe('Modal', () => {
  it('renders nothing while closed', () => {
    render(<Modal isOpen={false} onClose={() => {}} title="T" />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('with closeOnBackdropClick %s a backdrop click closes it %i times', (closeOnBackdropClick, calls) => {
    const onClose = vi.fn();
    render(
      <Modal isOpen onClose={onClose} title="Configurações" closeOnBackdropClick={closeOnBackdropClick}>
        <p>conteúdo</p>
      </Modal>,
    );
    fireEvent.click(screen.getByText('conteúdo'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(calls);
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.click(screen.getByRole('button', { name: 'Fechar' }));
    expect(onClose).toHaveBeenCalledTimes(calls + 2);
  });

  it('applies the width of its size and stops listening once closed', () => {
    const onClose = vi.fn();
    const { rerender } = render(<Modal isOpen onClose={onClose} size="sm" showCloseButton={false} />);
    expect(screen.getByRole('dialog')).toHaveClass('max-w-sm');
    expect(screen.queryByRole('button', { name: 'Fechar' })).toBeNull();
    rerender(<Modal isOpen={false} onClose={onClose} />);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
  });
});
