import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { ScreenBoundary } from './ScreenBoundary';

afterEach(() => vi.restoreAllMocks());

it('shows a message in place of a screen that fails, and draws it again on "Tentar novamente"', () => {
  const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
  let failing = true;
  function Screen() {
    if (failing) throw new Error('cannot read the record');
    return <p>A tela</p>;
  }
  const onRetry = vi.fn(() => {
    failing = false;
  });
  render(
    <>
      <p>Ao lado</p>
      <ScreenBoundary onRetry={onRetry}>
        <Screen />
      </ScreenBoundary>
    </>,
  );

  expect(screen.getByRole('alert')).toHaveTextContent('Algo deu errado ao mostrar esta tela.');
  expect(screen.getByText('Ao lado')).toBeInTheDocument();
  expect(errors.mock.calls.some((call) => call.includes('cannot read the record'))).toBe(true);

  fireEvent.click(screen.getByRole('button', { name: 'Tentar novamente' }));
  expect(onRetry).toHaveBeenCalledTimes(1);
  expect(screen.getByText('A tela')).toBeInTheDocument();
  expect(screen.queryByRole('alert')).toBeNull();
});
